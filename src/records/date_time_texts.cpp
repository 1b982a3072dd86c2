/*
 * Turns a local time into date and time texts with fixed positions, and reads such texts back by
 * position to build the forms shown on screen and in the log. The Format functions rely on the
 * layout DateText and TimeText produce: month, day and year at offsets 0, 3 and 6, the hour at 0
 * and the minutes from 3. They check no separators, and a short or garbled text gives zeros or
 * empty parts instead of an exception.
 */
#include "records/date_time_texts.h"

#include <algorithm>

#include <array>
#include <cctype>
#include <cstddef>

namespace vox {

namespace {

struct MonthNames {
  const char* shortName;
  const char* longName;  // right-aligned in 9
};

constexpr std::array<MonthNames, 12> kMonths = {{
    {"Jan", "  January"},
    {"Feb", " February"},
    {"Mar", "    March"},
    {"Apr", "    April"},
    {"May", "      May"},
    {"Jun", "     June"},
    {"Jul", "     July"},
    {"Aug", "   August"},
    {"Sep", "September"},
    {"Oct", "  October"},
    {"Nov", " November"},
    {"Dec", " December"},
}};

// The whole number formed by the digits starting at pos (0 when none). Stops
// growing at a bound far above any date field, so a garbled text cannot
// overflow.
long long DigitsAt(const std::string& text, size_t pos) {
  // The test comes before the multiplication, so value can reach 9,999,999,999,999 at most, well
  // within long long; further digits are passed over.
  constexpr long long kBound = 1'000'000'000'000LL;
  long long value = 0;
  for (size_t i = pos; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (value < kBound) value = value * 10 + (text[i] - '0');
  }
  return value;
}

// substr throws when pos lies past the end, so a text that is too short gives an empty part here.
std::string TextFrom(const std::string& text, size_t pos) {
  return pos < text.size() ? text.substr(pos) : std::string();
}

// Months outside 1..12 get January's names.
const MonthNames& Month(long long number) {
  if (number < 1 || number > 12) return kMonths[0];
  return kMonths[static_cast<size_t>(number - 1)];
}

std::string TwoDigits(long long value) {
  std::string digits = std::to_string(value);
  return (value >= 0 && value < 10) ? "0" + digits : digits;
}

std::string FourDigits(int value) {
  const std::string digits = std::to_string(value);
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

}  // namespace

std::string FormatShortDate(const std::string& date) {
  long long day = DigitsAt(date, 3);
  std::string text = Month(DigitsAt(date, 0)).shortName;
  // The extra blank keeps one-digit days as wide as two-digit ones, so the log's columns after the
  // date stay in line.
  if (day < 10) text += ' ';
  return text + " " + std::to_string(day) + ", " + TextFrom(date, 6);
}

std::string FormatLongDate(const std::string& date) {
  long long day = DigitsAt(date, 3);
  return std::string(Month(DigitsAt(date, 0)).longName) + " " + std::to_string(day) + ", " +
         TextFrom(date, 6);
}

std::string FormatClock(const std::string& time) {
  long long hour = DigitsAt(time, 0);
  // The half of the day is taken before hour is reduced: 15 becomes 3 pm, 12 stays 12 pm, and 0
  // becomes 12 am.
  const char* half = hour >= 12 ? " pm" : " am";
  if (hour > 12) hour -= 12;
  if (hour == 0) hour = 12;
  std::string hourText = std::to_string(hour);
  if (hourText.size() < 2) hourText = " " + hourText;
  return hourText + ":" + TextFrom(time, 3) + half;
}

std::string FormatDuration(long long hours, long long minutes, long long seconds) {
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string DateText(LocalTime time) {
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
  return TwoDigits(static_cast<unsigned>(date.month())) + "-" +
         TwoDigits(static_cast<unsigned>(date.day())) + "-" + FourDigits(int(date.year()));
}

std::string TimeText(LocalTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::hh_mm_ss clock{time - day};
  return TwoDigits(clock.hours().count()) + ":" + TwoDigits(clock.minutes().count()) + ":" +
         TwoDigits(clock.seconds().count());
}

std::string CallLengthText(std::chrono::seconds elapsed) {
  // Hours are not wrapped into days: 90000 seconds give 25:OO:OO. The clamp keeps minus signs out
  // of the parts.
  const long long total = std::max<long long>(0, elapsed.count());
  const long long hours = total / 3600;
  const long long minutes = (total - 3600 * hours) / 60;
  const long long seconds = total - 3600 * hours - 60 * minutes;
  return ZerosToLetterO(FormatDuration(hours, minutes, seconds));
}

std::string ZerosToLetterO(std::string text) {
  for (char& c : text) {
    if (c == '0') c = 'O';
  }
  return text;
}

}  // namespace vox
