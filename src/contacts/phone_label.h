#pragma once
// A telephone label as address books write it, read as a type.

#include <string>
#include <string_view>

namespace vox {

// The book's built-in labels in their wrapper ("_$!<HomeFAX>!$_",
// "_$!<Mobile>!$_") as the words they are ("home fax", "mobile"; the
// phone's own "iPhone" as "mobile"), so a fax is known as one; any other
// label (one the user typed, "Dad's work") on one line as written.
std::string PhoneLabelType(std::string_view label);

}  // namespace vox
