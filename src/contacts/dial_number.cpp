#include "contacts/dial_number.h"

#include <cctype>
#include <optional>

#include "contacts/contact_text.h"
#include "contacts/plain_digits.h"
#include "contacts/script_letters.h"
#include "core/text.h"

namespace vox {
namespace {

constexpr std::string_view kKeptAsWritten = "0123456789*#()-~|";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
// A line break too: a number broken over two lines of a field is one number.
bool IsSeparator(char c) {
  return c == ' ' || c == '-' || c == '.' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

// The digit a telephone keypad puts the letter on.
char KeypadDigit(char letter) {
  static constexpr std::string_view kKeys = "22233344455566677778889999";
  return kKeys[static_cast<size_t>(std::toupper(static_cast<unsigned char>(letter)) - 'A')];
}

struct Split {
  std::string main;
  std::string extension;
};

// The text with the first ";" that opens a parameter ("name=value", as in
// "tel:" URIs and "555-0100;ext=12") and everything after it taken off; its "ext="
// kept as the extension, the other parameters (phone-context, isub) say
// nothing a dialer can use. A ";" followed by anything else is a wait.
Split SplitParameters(std::string_view text) {
  for (size_t at = text.find(';'); at != std::string_view::npos; at = text.find(';', at + 1)) {
    size_t i = at + 1;
    if (i >= text.size() || !IsLetter(text[i])) continue;
    while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i]) || text[i] == '-')) ++i;
    if (i >= text.size() || text[i] != '=') continue;
    Split split{std::string(text.substr(0, at)), ""};
    for (const std::string& part : SplitAt(text.substr(at + 1), ';')) {
      if (StartsWithIgnoringCase(part, "ext=")) split.extension = part.substr(4);
    }
    return split;
  }
  return {std::string(text), ""};
}

// "555-0100 x12", "555-0100x12", "555-0100 ext. 12", "555 0100 extension 12",
// "555 0100 #12": a marker after a digit, blank or ")", then only digits
// (and blanks). A "#" alone counts only after a blank: "*31#5550100" and
// "*72#" are keys to dial. A "," before the marker ("555-0100, ext 12") is
// punctuation, not a pause.
std::optional<Split> SplitExtension(std::string_view text) {
  std::string lower = AsciiLower(text);
  size_t end = lower.size();
  while (end > 0 && lower[end - 1] == ' ') --end;
  size_t digits = end;
  while (digits > 0 && IsDigit(lower[digits - 1])) --digits;
  if (digits == end) return std::nullopt;
  auto skipBlanks = [&](size_t at) {
    while (at > 0 && (lower[at - 1] == ' ' || lower[at - 1] == '.' || lower[at - 1] == ':')) --at;
    return at;
  };
  auto split = [&](size_t start) {
    std::string main(text.substr(0, start));
    while (!main.empty() && (main.back() == ' ' || main.back() == ',')) main.pop_back();
    return Split{main, std::string(text.substr(digits, end - digits))};
  };
  size_t marker = skipBlanks(digits);
  const bool hash = marker > 0 && lower[marker - 1] == '#';
  if (hash) marker = skipBlanks(marker - 1);
  // The words in other languages too: Russian "доб.", Japanese "内線",
  // Chinese "分机" and "转", Korean "내선".
  for (std::string_view word :
       {"extension", "extn", "ext", "x", "\xD0\xB4\xD0\xBE\xD0\xB1", "\xD0\x94\xD0\xBE\xD0\xB1",
        "\xE5\x86\x85\xE7\xB7\x9A", "\xE5\x86\x85\xE7\xBA\xBF", "\xE5\x88\x86\xE6\x9C\xBA",
        "\xE5\x88\x86\xE6\xA9\x9F", "\xE8\xBD\xAC", "\xE8\xBD\x89", "\xEB\x82\xB4\xEC\x84\xA0"}) {
    if (marker < word.size() || lower.compare(marker - word.size(), word.size(), word) != 0)
      continue;
    size_t start = marker - word.size();
    if (start == 0) return std::nullopt;
    char before = lower[start - 1];
    if (!IsDigit(before) && before != ' ' && before != ')' && before != ',') continue;
    return split(start);
  }
  if (hash && marker > 0 && lower[marker] == ' ' &&
      (IsDigit(lower[marker - 1]) || lower[marker - 1] == ')'))
    return split(marker);
  return std::nullopt;
}

// "sip:", "mailto:", "https:": a scheme name, a colon and no blank after it.
bool HasUriScheme(std::string_view text) {
  size_t i = 0;
  if (text.empty() || !IsLetter(text[0])) return false;
  while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i]) || text[i] == '+' ||
                             text[i] == '.' || text[i] == '-'))
    ++i;
  return i + 1 < text.size() && text[i] == ':' && text[i + 1] != ' ';
}

bool IsDialKey(char c) { return IsDigit(c) || c == '#' || c == '*' || c == ',' || c == ';'; }
bool IsPauseLetter(char c) { return c == 'p' || c == 'P' || c == 'w' || c == 'W'; }

// The blanks and signs written between a number's digit groups.
bool IsGrouping(char c) { return IsSeparator(c) || c == '(' || c == ')'; }

// The pause and wait letters phones write ("4567p890w12", "9p (212) 555"): a
// run of them after a key and before another key or the end, with only
// blanks, "-", "." and parentheses between (then one letter alone). "p"
// becomes ",", "w" ";", as the other dialers write them; letters of a word
// ("1800PLUMBER", "555 work", "1-800-PWP-1234") are left alone.
std::string WithPausesAsMarks(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsPauseLetter(text[i])) continue;
    size_t before = i;
    while (before > 0 && IsGrouping(text[before - 1])) --before;
    size_t end = i;
    while (end < text.size() && IsPauseLetter(text[end])) ++end;
    size_t after = end;
    while (after < text.size() && IsGrouping(text[after])) ++after;
    // Set apart by blanks or signs, only a single letter: "PWP" standing
    // as a group is a vanity number's letters.
    const bool apart = before != i || after != end;
    // At the start (Android's "p1234"), only a letter right before a digit.
    const bool leads = before == 0 && !apart && end < text.size() && IsDigit(text[end]);
    if ((!leads && (before == 0 || !IsDialKey(text[before - 1]))) ||
        (after < text.size() && !IsDialKey(text[after])) || (apart && end - i > 1)) {
      i = end - 1;
      continue;
    }
    for (; i < end; ++i) text[i] = (text[i] == 'p' || text[i] == 'P') ? ',' : ';';
    --i;
  }
  return text;
}

// The words that name a number's kind, and an extension's markers (whose
// digits are missing when the marker ends the number).
bool IsLabelWord(std::string_view word) {
  for (std::string_view label :
       {"home", "work", "cell", "mobile", "fax", "office", "main", "direct", "private", "business",
        "pager", "phone", "tel", "voice", "other", "ext", "extn"}) {
    if (EqualsIgnoringCase(word, label)) return true;
  }
  return false;
}

// The vanity rule. Letters stand for keypad digits only when they end the
// number as a vanity number's do ("1-800-FLOWERS", "+1 800 GO FEDEX",
// "1-800-4MY-HOME"): at least three digits come before the first letter,
// no digit and nothing but blanks, "-" and "." come after it, each word is
// in capitals or in small letters, there are at least three letters, the
// number has 7 to 15 digits with the letters counted, and the letters are
// not a single word that names a number's kind ("home", "work") or marks
// an extension ("ext"). Anything
// else ("BusinessPhone", "call me", "555-0100 Bob", "555-0100 after 6pm")
// is words, and words dialled as digits would call a stranger.
bool IsVanityNumber(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && !IsLetter(text[first])) ++first;
  if (first == text.size()) return true;  // no letters: nothing to decide
  int digitsBefore = 0;
  for (size_t i = 0; i < first; ++i) digitsBefore += IsDigit(text[i]);
  int letters = 0;
  int words = 0;
  std::string word;
  std::string firstWord;
  bool wordsHaveOneCase = true;
  for (size_t i = first; i <= text.size(); ++i) {
    if (i < text.size() && IsLetter(text[i])) {
      word += text[i];
      continue;
    }
    if (!word.empty()) {
      bool upper = IsUpper(word[0]);
      for (char c : word) wordsHaveOneCase = wordsHaveOneCase && IsUpper(c) == upper;
      letters += static_cast<int>(word.size());
      ++words;
      if (words == 1) firstWord = word;
      word.clear();
    }
    if (i < text.size() && text[i] != ' ' && text[i] != '-' && text[i] != '.') return false;
  }
  // Whatever blanks, "-" or "." follow it ("555-0100 home.").
  if (words == 1 && IsLabelWord(firstWord)) return false;
  const int digits = digitsBefore + letters;
  return digitsBefore >= 3 && wordsHaveOneCase && letters >= 3 && digits >= 7 && digits <= 15;
}

// "(+49) 30 ...", "(+44)20 ...": a country code in parentheses, as many
// write it, is a leading "+" all the same; dropped, the "+" would leave a
// national number of another country.
std::string WithCountryCodeUnbracketed(std::string text) {
  if (!text.starts_with("(+")) return text;
  size_t i = 2;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == 2 || i - 2 > 3 || i >= text.size() || text[i] != ')') return text;
  return "+" + text.substr(2, i - 2) + " " + text.substr(i + 1);
}

// The countries whose numbers keep their leading 0 when dialled from
// abroad (Italy, San Marino, Ivory Coast, Congo): there a "(0)" written after
// the country code is a digit of the number.
bool KeepsLeadingZero(std::string_view countryCode) {
  for (std::string_view code : {"39", "378", "225", "242"}) {
    if (countryCode == code) return true;
  }
  return false;
}

// The trunk "(0)" after a country code ("+49 (0)30 ...", "0044 (0)20 ..."):
// written for callers inside the country, never dialled from abroad. In a
// national number ("(0)30 ...") it is the trunk prefix itself and stays;
// after a country code whose numbers begin with 0 it is that 0.
std::string WithoutTrunkZero(std::string text, std::string_view intlPrefix) {
  size_t i = 0;
  if (text.starts_with('+')) i = 1;
  else if (!intlPrefix.empty() && text.starts_with(intlPrefix)) i = intlPrefix.size();
  else if (text.starts_with("00")) i = 2;
  else return text;
  while (i < text.size() && IsSeparator(text[i])) ++i;
  size_t code = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == code || i - code > 3) return text;
  const bool zeroIsDialled = KeepsLeadingZero(std::string_view(text).substr(code, i - code));
  while (i < text.size() && IsSeparator(text[i])) ++i;
  if (text.compare(i, 3, "(0)") != 0) return text;
  text.replace(i, 3, zeroIsDialled ? "0" : " ");
  // A doubled "(0)" goes whole: one left would be dialled from abroad.
  const size_t after = i + 1;
  size_t doubledEnd = after;
  for (size_t next = after;; next += 3) {
    while (next < text.size() && IsSeparator(text[next])) ++next;
    if (text.compare(next, 3, "(0)") != 0) break;
    doubledEnd = next + 3;
  }
  text.erase(after, doubledEnd - after);
  return text;
}

// "-" runs made one, none at the ends nor beside a pause or a wait.
std::string TidyDashes(const std::string& number) {
  std::string out;
  for (char c : number) {
    if (c == '-' && (out.empty() || out.back() == '-' || out.back() == '~' || out.back() == '|'))
      continue;
    if ((c == '~' || c == '|') && !out.empty() && out.back() == '-') out.pop_back();
    out += c;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

bool HasDigit(std::string_view text) {
  for (char c : text) {
    if (IsDigit(c)) return true;
  }
  return false;
}

// The blanks and dashes word processors and phones put in numbers (no-break
// space, narrow no-break space, the Unicode hyphens and dashes) as their
// plain forms.
std::string WithPlainSeparators(std::string_view text) {
  static const std::pair<std::string_view, char> kForms[] = {
      {"\xC2\xA0", ' '},     {"\xE2\x80\xAF", ' '}, {"\xE2\x80\x89", ' '}, {"\xE2\x80\x90", '-'},
      {"\xE2\x80\x91", '-'}, {"\xE2\x80\x92", '-'}, {"\xE2\x80\x93", '-'}, {"\xE2\x88\x92", '-'}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [form, plain] : kForms) {
      if (text.substr(i, form.size()) != form) continue;
      out += plain;
      i += form.size();
      replaced = true;
      break;
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// The number's characters that can be dialled (or stand for what can),
// and those dropped.
struct Dialable {
  std::string text;
  std::string dropped;
};

bool CanBeDialled(char c) {
  return kKeptAsWritten.find(c) != std::string_view::npos || IsSeparator(c) || IsLetter(c) ||
         c == ',' || c == ';';
}

// Dropped before the trunk "(0)" is looked for: a stray character beside it
// ("+49 _(0)30") would keep it in, and the number dialled from abroad would
// be another.
Dialable WithoutUndialable(std::string_view main) {
  Dialable result;
  for (size_t i = 0; i < main.size(); ++i) {
    const char c = main[i];
    if (CanBeDialled(c) || (i == 0 && c == '+')) result.text += c;
    else result.dropped += c;
  }
  return result;
}

// Dialable text in the number field's characters.
std::string ConvertCharacters(std::string_view main, IntlPrefix intl) {
  const std::string_view intlPrefix = intl.digits;
  std::string number;
  size_t start = 0;
  if (!main.empty() && main[0] == '+') {
    number += intlPrefix;
    start = 1;
  }
  for (size_t i = start; i < main.size(); ++i) {
    const char c = main[i];
    if (kKeptAsWritten.find(c) != std::string_view::npos) number += c;
    else if (IsSeparator(c)) number += '-';
    else if (IsLetter(c)) number += KeypadDigit(c);
    else if (c == ',') number += '~';
    else if (c == ';') number += '|';
  }
  return TidyDashes(number);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

DialNumber ToDialNumber(std::string_view written, IntlPrefix intl) {
  const std::string_view intlPrefix = intl.digits;
  const std::string text =
      Trimmed(WithPlainSeparators(WithPlainDigits(WithoutInvisibleMarks(written))));
  DialNumber notANumber{"", Quoted(text) + " is not a telephone number; left out"};
  if (text.find('@') != std::string::npos) return notANumber;
  std::string_view rest = text;
  if (StartsWithIgnoringCase(rest, "tel:")) rest.remove_prefix(4);
  else if (HasUriScheme(rest)) return notANumber;
  Split split = SplitParameters(rest);
  if (split.extension.empty()) {
    if (std::optional<Split> extension = SplitExtension(split.main)) split = *extension;
  }
  const std::string main = WithCountryCodeUnbracketed(WithPausesAsMarks(Trimmed(split.main)));
  // A word in another script is words as one in Latin letters is: dropped,
  // it would join the digits around it into another number.
  if (!IsVanityNumber(main) || HasLetterBeyondAscii(main)) return notANumber;

  Dialable dialable = WithoutUndialable(main);
  std::string number = ConvertCharacters(WithoutTrunkZero(dialable.text, intlPrefix), intl);
  std::string extension;
  for (char c : split.extension) {
    if (IsDigit(c)) extension += c;
    else if (c != ' ' && c != '-') dialable.dropped += c;
  }
  // A wait, not a pause: a pause of fixed length sends the extension while
  // the line may still ring (lost), or to an exchange still taking digits
  // (another number); after the wait it goes when the user says.
  if (!extension.empty()) number += "|" + extension;
  if (!HasDigit(number))
    return {"", "the number " + Quoted(text) + " has nothing to dial; left out"};
  DialNumber result{number, ""};
  if (!dialable.dropped.empty()) {
    result.warning = "left out " + Quoted(dialable.dropped) + " of the number " + Quoted(text);
  }
  return result;
}

}  // namespace vox
