#pragma once
// The fixed-width date, clock and call-length texts, built from the system's
// date text ("mm-dd-yyyy") and time text ("hh:mm:ss", 24-hour): the one
// place where the program makes its date and time texts.

#include <chrono>
#include <string>

#include "platform/process/clock.h"

namespace vox {

// The system's date text "mm-dd-yyyy" and time text "hh:mm:ss" (24-hour).
std::string DateText(LocalTime time);
std::string TimeText(LocalTime time);
// Of the clock's present local time.
inline std::string DateText(Clock& clock) { return DateText(clock.LocalNow()); }
inline std::string TimeText(Clock& clock) { return TimeText(clock.LocalNow()); }

// The 12-character log date: "Oct  5, 2000", "Oct 25, 2000".
std::string FormatShortDate(const std::string& date);
// The status-line date: the month right-aligned in 9, "  October 5, 2000".
std::string FormatLongDate(const std::string& date);
// The 11-character 12-hour clock: " 9:05:07 am", "12:00:00 pm".
std::string FormatClock(const std::string& time);
// The call length "hh:mm:ss", each part at least two digits.
std::string FormatDuration(long long hours, long long minutes, long long seconds);
// A call's length as the timer and the log show it, zeros as the letter O:
// O1:O2:O5 after 3725 seconds (a negative length counts as none).
std::string CallLengthText(std::chrono::seconds elapsed);
// Every "0" replaced by the letter "O"; length and other characters kept.
std::string ZerosToLetterO(std::string text);

}  // namespace vox
