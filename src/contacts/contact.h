#pragma once
// A contact as address books hold it: UTF-8 texts, any number of telephone
// numbers, each with the type its book gave it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vox {

struct ContactPhone {
  std::string number;  // as written in the file ("+1 (555) 010-0100", "tel:+1-555...")
  std::string type;    // "mobile", "work fax"; empty when the book gave none
};

struct Contact {
  std::string name;
  std::string note;
  std::vector<ContactPhone> phones;
  // A list's own number field and call count, written by voxtrel-export: the
  // number is taken as it stands (macro letters and all) instead of phones.
  std::optional<std::string> listNumber;
  std::optional<int> calls;
  // The card's UID (empty: none), which stays the same whatever else of the
  // contact changes: a later import finds the contact's entries by it.
  std::string uid;
  // The line of its file the contact's card began on when the card was
  // never closed (the file ended, or the next card began, before its
  // END:VCARD): it holds what was read up to there. 0 otherwise.
  int unclosedCardLine = 0;
  // Values left out for being longer than a card's value can sensibly be
  // (a TEL of megabytes): the property's name and the limit it passed.
  struct RefusedValue {
    std::string property;
    size_t limit;
  };
  std::vector<RefusedValue> refusedValues;
};

}  // namespace vox
