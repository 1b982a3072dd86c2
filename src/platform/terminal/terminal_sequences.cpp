#include "platform/terminal/terminal_sequences.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/terminal/curses_api.h"

namespace vox {

namespace {

constexpr std::string_view kCsi = "\x1b[";

// Without its padding ("$<5>", "$<2*/>"): delays for slow serial terminals
// that tputs would turn into waits or fill characters, meaningless here.
std::string WithoutPadding(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "$<") == 0) {
      size_t end = text.find('>', i + 2);
      if (end != std::string_view::npos &&
          text.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

std::string StringCapability(const char* name) {
  char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return "";
  return WithoutPadding(text);
}

bool FlagCapability(const char* name) { return tigetflag(name) > 0; }

// The common form of a parameterised sequence (bytes as they are, "%i",
// "%p1" or "%p2" each printed at once by "%d", "%%") made here, as tiparm
// would: its stack machine costs many times more, on every cursor move
// priced. false for any other form.
bool PlainlyParameterised(const std::string& capability, int a, int b, std::string& text) {
  text.clear();
  bool hasPushed = false;  // a parameter waits to be printed
  int pushed = 0;
  for (size_t i = 0; i < capability.size(); ++i) {
    const char c = capability[i];
    if (c == '$' && capability.compare(i, 2, "$<") == 0) return false;
    if (c != '%') {
      if (hasPushed) return false;
      text += c;
      continue;
    }
    if (++i == capability.size()) return false;
    const char op = capability[i];
    if (op == 'd' && hasPushed) {
      text += std::to_string(pushed);
      hasPushed = false;
    } else if (op == 'p' && !hasPushed && i + 1 < capability.size() &&
               (capability[i + 1] == '1' || capability[i + 1] == '2')) {
      pushed = capability[++i] == '1' ? a : b;
      hasPushed = true;
    } else if (op == 'i' && !hasPushed) {
      ++a;
      ++b;
    } else if (op == '%' && !hasPushed) {
      text += '%';
    } else {
      return false;
    }
  }
  return !hasPushed;
}

std::string WithParameters(const std::string& capability, int a, int b = 0) {
  if (capability.empty()) return "";
  if (std::string text; PlainlyParameterised(capability, a, b, text)) return text;
  char* text = tiparm(capability.c_str(), a, b);
  return text ? WithoutPadding(text) : "";
}

// The parameters of an "ESC [ params m" sequence, or nullopt-like "" with
// ok false when the sequence has another form.
bool SgrParameters(const std::string& sequence, std::string& params) {
  if (sequence.size() < kCsi.size() + 1 || sequence.compare(0, kCsi.size(), kCsi) != 0 ||
      sequence.back() != 'm')
    return false;
  params = sequence.substr(kCsi.size(), sequence.size() - kCsi.size() - 1);
  for (char c : params)
    if ((c < '0' || c > '9') && c != ';') return false;
  return true;
}

// An empty one is left out: alone it would mean a reset.
void AddParameter(std::string& params, std::string_view param) {
  if (param.empty()) return;
  if (!params.empty()) params += ';';
  params += param;
}

}  // namespace

TerminalSequences::TerminalSequences() {
  sgr0_ = StringCapability("sgr0");
  bold_ = StringCapability("bold");
  blink_ = StringCapability("blink");
  reverse_ = StringCapability("rev");
  underline_ = StringCapability("smul");
  smacs_ = StringCapability("smacs");
  rmacs_ = StringCapability("rmacs");
  cup_ = StringCapability("cup");
  cuf_ = StringCapability("cuf");
  cuf1_ = StringCapability("cuf1");
  cub_ = StringCapability("cub");
  cub1_ = StringCapability("cub1");
  cud_ = StringCapability("cud");
  cuu_ = StringCapability("cuu");
  cuu1_ = StringCapability("cuu1");
  // A line feed may come out as a carriage return too (the terminal's
  // output translation): a move by one row only where it is no line feed.
  cud1_ = StringCapability("cud1");
  if (cud1_ == "\n") cud1_.clear();
  vpa_ = StringCapability("vpa");
  cr_ = StringCapability("cr");
  home_ = StringCapability("home");
  nel_ = StringCapability("nel");
  ech_ = StringCapability("ech");
  el_ = StringCapability("el");
  hpa_ = StringCapability("hpa");
  clear_ = StringCapability("clear");
  csr_ = StringCapability("csr");
  setaf_ = StringCapability("setaf");
  setab_ = StringCapability("setab");
  autoMargin_ = FlagCapability("am");
  lastCellScrolls_ = autoMargin_ && !FlagCapability("xenl");
  backColourErase_ = FlagCapability("bce");
  rep_ = StringCapability("rep");

  ansiForm_ = !setaf_.empty() && !setab_.empty();
  const std::pair<const std::string*, std::string*> attributes[] = {
      {&bold_, &boldParams_},
      {&blink_, &blinkParams_},
      {&reverse_, &reverseParams_},
      {&underline_, &underlineParams_}};
  for (const auto& [sequence, params] : attributes)
    ansiForm_ = ansiForm_ && (sequence->empty() || SgrParameters(*sequence, *params));
  std::string unused;
  charsetBySgr_ = SgrParameters(smacs_, unused);
  for (int colour = 0; colour < kColours && ansiForm_; ++colour) {
    ansiForm_ = SgrParameters(WithParameters(setaf_, colour), fgParams_[colour]) &&
                SgrParameters(WithParameters(setab_, colour), bgParams_[colour]);
  }
}

void TerminalSequences::TakeTmuxFacilities() {
  if (rep_.empty()) rep_ = "%p1%c\x1b[%p2%{1}%-%db";
  backColourErase_ = true;
}

std::string TerminalSequences::WholeScrollRegion(int rows) const {
  return rows > 0 ? WithParameters(csr_, 0, rows - 1) : "";
}

namespace {

// The shorter of two ways, an empty one counting as none.
void KeepShorter(std::string& best, std::string candidate) {
  if (!candidate.empty() && (best.empty() || candidate.size() < best.size()))
    best = std::move(candidate);
}

// One step times count where that is shorter than the step with a count.
constexpr int kMostSingleSteps = 4;

}  // namespace

// Composing sequences with their parameters is the costliest part of an
// update (each way of ordering it asks for the same few again): each is
// made once.
const std::string& TerminalSequences::Parameterised(const std::string& capability, int a,
                                                    int b) const {
  // The capability by its place in this object, so that a copy's own
  // sequences are found.
  const auto place = static_cast<uint64_t>(reinterpret_cast<const char*>(&capability) -
                                           reinterpret_cast<const char*>(this));
  constexpr int kParameterBits = 24;
  constexpr uint64_t kParameterMask = (uint64_t{1} << kParameterBits) - 1;
  const uint64_t key = place << (2 * kParameterBits) |
                       (static_cast<uint64_t>(a) & kParameterMask) << kParameterBits |
                       (static_cast<uint64_t>(b) & kParameterMask);
  auto [at, added] = made_.try_emplace(key);
  if (added) at->second = WithParameters(capability, a, b);
  return at->second;
}

// For a move priced once (the move is kept): made anew where that is
// cheap, so that only what tiparm had to make is kept.
std::string TerminalSequences::Made(const std::string& capability, int a, int b) const {
  if (std::string text; PlainlyParameterised(capability, a, b, text)) return text;
  return Parameterised(capability, a, b);
}

std::string TerminalSequences::Steps(const std::string& single, const std::string& counted,
                                     int count) const {
  std::string best = count == 1 && !single.empty() ? single : Made(counted, count);
  if (!single.empty() && count <= kMostSingleSteps) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += single;
    KeepShorter(best, repeated);
  }
  return best;
}

// Within the row: "" when already there or when there is no way.
std::string TerminalSequences::AcrossRow(int col, int fromCol) const {
  if (col == fromCol) return "";
  std::string best = Made(hpa_, col);
  if (col > fromCol) KeepShorter(best, Steps(cuf1_, cuf_, col - fromCol));
  if (col < fromCol) KeepShorter(best, Steps(cub1_, cub_, fromCol - col));
  if (!cr_.empty()) KeepShorter(best, cr_ + (col > 0 ? Steps(cuf1_, cuf_, col) : ""));
  return best;
}

// Within the column.
std::string TerminalSequences::AlongColumn(int row, int fromRow) const {
  if (row == fromRow) return "";
  std::string best = Made(vpa_, row);
  if (row > fromRow) KeepShorter(best, Steps(cud1_, cud_, row - fromRow));
  if (row < fromRow) KeepShorter(best, Steps(cuu1_, cuu_, fromRow - row));
  return best;
}

const std::string& TerminalSequences::MoveTo(int row, int col, int fromRow, int fromCol) const {
  if (row == fromRow && col == fromCol) return none_;
  // An update is composed a few ways over, with mostly the same moves.
  constexpr int kBits = 16;
  constexpr uint64_t kMask = (uint64_t{1} << kBits) - 1;
  const uint64_t key = (static_cast<uint64_t>(row) & kMask) << (3 * kBits) |
                       (static_cast<uint64_t>(col) & kMask) << (2 * kBits) |
                       (static_cast<uint64_t>(fromRow) & kMask) << kBits |
                       (static_cast<uint64_t>(fromCol) & kMask);
  constexpr size_t kMostMovesKept = 4096;
  if (auto known = moves_.find(key); known != moves_.end()) return known->second;
  if (moves_.size() >= kMostMovesKept) moves_.clear();
  return moves_[key] = ShortestMove(row, col, fromRow, fromCol);
}

std::string TerminalSequences::ShortestMove(int row, int col, int fromRow, int fromCol) const {
  std::string best = Made(cup_, row, col);
  if (row == 0 && col == 0) KeepShorter(best, home_);
  if (fromRow < 0 || fromCol < 0) return best;
  const std::string across = AcrossRow(col, fromCol);
  const std::string along = AlongColumn(row, fromRow);
  if ((col == fromCol || !across.empty()) && (row == fromRow || !along.empty()))
    KeepShorter(best, along + across);
  // The next line's start, then along it.
  if (row == fromRow + 1 && !nel_.empty()) {
    const std::string fromStart = AcrossRow(col, 0);
    if (col == 0 || !fromStart.empty()) KeepShorter(best, nel_ + fromStart);
  }
  return best;
}

const std::string& TerminalSequences::EraseCells(int count) const {
  if (!backColourErase_ || count <= 0) return none_;
  return Parameterised(ech_, count);
}

const std::string& TerminalSequences::EraseToLineEnd() const {
  return backColourErase_ ? el_ : none_;
}

std::string TerminalSequences::Repeat(std::string_view glyph, int count) const {
  if (rep_.empty() || glyph.empty() || glyph[0] == '\0' || count <= 0) return "";
  if (glyph.size() == 1) return Parameterised(rep_, static_cast<unsigned char>(glyph[0]), count);
  constexpr char kMark = 'X';
  const std::string& text = Parameterised(rep_, kMark, count);
  if (text.empty() || text[0] != kMark || text.find(kMark, 1) != std::string::npos) return "";
  return std::string(glyph) + text.substr(1);
}

std::string TerminalSequences::Normal() const { return sgr0_; }

std::string TerminalSequences::Colour(bool foreground, int colour) const {
  return WithParameters(foreground ? setaf_ : setab_, colour);
}

// One sequence: the attributes that must go off force a reset, after which
// everything the new look has is set again.
std::string TerminalSequences::CombinedChange(const TerminalLook& from, const TerminalLook& to,
                                              bool reset) const {
  std::string params;
  if (reset) params = "0";
  if (to.bold && (reset || !from.bold)) AddParameter(params, boldParams_);
  if (to.blink && (reset || !from.blink)) AddParameter(params, blinkParams_);
  if (to.reverse && (reset || !from.reverse)) AddParameter(params, reverseParams_);
  if (to.underline && (reset || !from.underline)) AddParameter(params, underlineParams_);
  if (to.fg >= 0 && to.fg < kColours && (reset || to.fg != from.fg))
    AddParameter(params, fgParams_[to.fg]);
  if (to.bg >= 0 && to.bg < kColours && (reset || to.bg != from.bg))
    AddParameter(params, bgParams_[to.bg]);
  if (params.empty()) return "";
  return std::string(kCsi) + params + "m";
}

std::string TerminalSequences::SeparateChange(const TerminalLook& from, const TerminalLook& to,
                                              bool reset) const {
  std::string text = reset ? sgr0_ : "";
  if (to.bold && (reset || !from.bold)) text += bold_;
  if (to.blink && (reset || !from.blink)) text += blink_;
  if (to.reverse && (reset || !from.reverse)) text += reverse_;
  if (to.underline && (reset || !from.underline)) text += underline_;
  if (to.fg >= 0 && (reset || to.fg != from.fg)) text += Colour(true, to.fg);
  if (to.bg >= 0 && (reset || to.bg != from.bg)) text += Colour(false, to.bg);
  return text;
}

namespace {

// A look in 23 bits, or nullopt for colours outside them.
std::optional<uint64_t> LookKey(const TerminalLook& look) {
  constexpr int kMostColour = 510;
  if (look.fg < -1 || look.fg > kMostColour || look.bg < -1 || look.bg > kMostColour)
    return std::nullopt;
  uint64_t key = static_cast<uint64_t>(look.fg + 1) << 9 | static_cast<uint64_t>(look.bg + 1);
  for (bool flag : {look.bold, look.blink, look.reverse, look.underline, look.lineDrawing})
    key = key << 1 | (flag ? 1 : 0);
  return key;
}

// The look the terminal has, when it is known.
std::optional<TerminalLook> KnownLook(const TerminalLook& look, bool known) {
  if (!known) return std::nullopt;
  return look;
}

}  // namespace

// An update asks for the same few changes between its few looks over and
// over: each is made once.
const std::string& TerminalSequences::ChangeLook(const TerminalLook& from, const TerminalLook& to,
                                                 bool known) const {
  if (known && from == to) return none_;
  constexpr int kLookBits = 23;
  const std::optional<uint64_t> fromKey = LookKey(known ? from : TerminalLook{});
  const std::optional<uint64_t> toKey = LookKey(to);
  if (!fromKey || !toKey) return uncached_ = LookChange(KnownLook(from, known), to);
  const uint64_t key = (*fromKey << kLookBits | *toKey) << 1 | (known ? 1 : 0);
  auto [at, added] = changes_.try_emplace(key);
  if (added) at->second = LookChange(KnownLook(from, known), to);
  return at->second;
}

std::string TerminalSequences::LookChange(const std::optional<TerminalLook>& from,
                                          const TerminalLook& to) const {
  // Unknown: everything off first, then only what the new look has.
  std::string text = from ? "" : sgr0_;
  const TerminalLook start = from.value_or(TerminalLook{});
  bool reset = (start.bold && !to.bold) || (start.blink && !to.blink) ||
               (start.reverse && !to.reverse) || (start.underline && !to.underline);
  if (start.lineDrawing && !to.lineDrawing) text += rmacs_;
  // A reset in ESC [ 0 m form leaves the character set alone unless the set
  // is chosen by such a sequence too; sgr0 may end it.
  bool charsetLost = reset && (!ansiForm_ || charsetBySgr_);
  text += ansiForm_ ? CombinedChange(start, to, reset) : SeparateChange(start, to, reset);
  if (to.lineDrawing && (!start.lineDrawing || charsetLost)) text += smacs_;
  return text;
}

}  // namespace vox
