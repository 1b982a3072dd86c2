/*
 * Makes telephone list files out of contacts from files, folders and address books, from the
 * command line to the exit status. RunImport parses the arguments into an ImportRequest and hands
 * it to Import, whose Run goes one of four ways: one list written or added to, one list updated,
 * entries split over numbered lists, or such parts updated together. Each way calls ReadAndConvert
 * before its first write, so a source that cannot be read leaves the lists as they were. list_
 * carries the single list between the steps; the split ways work on PhoneLists of their own.
 */
#include "contacts/import_command.h"

#include <algorithm>
#include <optional>

#include "contacts/address_book.h"
#include "contacts/contact_entries.h"
#include "contacts/contact_sources.h"
#include "contacts/contact_text.h"
#include "contacts/list_argument.h"
#include "contacts/list_merge.h"
#include "contacts/list_split.h"
#include "contacts/warning_teller.h"
#include "core/failure.h"
#include "core/program_texts.h"
#include "phonelist/list_lock.h"
#include "phonelist/list_name.h"
#include "phonelist/phone_list.h"
#include "phonelist/sort_order.h"
#include "platform/files/safe_file.h"
#include "platform/files/text_line_reader.h"
#include "platform/text/cp437.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

// Printed on its own after a command-line error and, with kHelpDetails straight after it, for
// --help. The 300 and the 00 are plain text here: they have to follow kEntryLimit and the default
// of intlPrefix by hand.
constexpr const char* kUsage =
    "Usage: voxtrel-import [--append | --force | --update [--prune]] [--split]\n"
    "                      [--intl PREFIX] [--user NAME] [--cacert FILE]\n"
    "                      SOURCE... LISTNAME\n"
    "Turns contacts into the telephone list LISTNAME.lst in the current directory\n"
    "(or the folder VOXTREL_DIR names). A SOURCE is a contact file (vCard, CSV with\n"
    "a header row, abook), a folder of .vcf files (a vdir), or a CardDAV address\n"
    "book (https://HOST/PATH/, or https://HOST to find the books there).\n"
    "  --append       add the entries to an existing list\n"
    "  --force        replace an existing list\n"
    "  --update       bring the list up to date: names and numbers follow the\n"
    "                 source, notes, call counts and places stay, new contacts\n"
    "                 are added, those gone are named and kept\n"
    "  --prune        with --update: leave out the entries the source no longer has\n"
    "  --split        more than 300 entries: the lists LISTNAME1, LISTNAME2 and on\n"
    "  --intl PREFIX  what a leading \"+\" becomes (default 00)\n"
    "  --user NAME    the address book's user; the password is asked on the\n"
    "                 terminal (without it: ~/.netrc)\n"
    "  --cacert FILE  trust the certificates in FILE for the server\n";

// The rest of --help: what it reads and writes, and where problems go.
constexpr const char* kHelpDetails =
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Files: each FILE is read (\"-\": standard input), each folder's .vcf files in\n"
    "name order; ~/.netrc for a server's credentials; LISTNAME.lst in the lists'\n"
    "folder is written (with --append, added to).\n"
    "Environment: VOXTREL_DIR the lists' folder (default: the current directory),\n"
    "as for voxtrel; LANG, LC_ALL, LC_CTYPE the character set of the messages;\n"
    "HOME where ~/.netrc is.\n"
    "Exit status: 0 written (with --update also: up to date already), 1 nothing\n"
    "written (the reason on standard error), 2 a wrong command line.\n"
    "\n";

// ParseImportArguments lets at most one of append, force and update be set, and prune only
// together with update. Import relies on this and does not check it again.
struct ImportRequest {
  bool append = false;
  bool force = false;
  bool split = false;  // as many lists as the entries need
  bool update = false;
  bool prune = false;
  std::string intlPrefix = "00";
  // Absent when --user was not given, which differs from an empty name: that one is refused.
  std::optional<std::string> user;
  std::string caFile;
  std::vector<std::string> files;  // files, folders and address books
  std::string listName;
};

// The command line, or the reason it is wrong.
struct ParsedImport {
  // Set only when every check has passed. With help or version set, both request and problem stay
  // empty, so those two have to be looked at first.
  std::optional<ImportRequest> request;
  std::string problem;
  bool help = false;
  bool version = false;
};

// What a list's name may be, from the rule every way of naming a list uses.
std::string ListNameRule() {
  std::string refused;
  // The blank and the "." are passed over because the sentence below already names them in words.
  for (char c : kRefusedNameCharacters)
    if (c != ' ' && c != '.') refused += std::string(refused.empty() ? "" : " ") + c;
  return "1 to " + std::to_string(kMaxBaseNameLength) +
         R"( characters, not starting with "-", and no blank, ".", control character or any of )" +
         refused;
}

// True for 1 to 10 ASCII digits, so an empty prefix is refused as well.
bool IsDigits(const std::string& text) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of option name ("--user NAME" or "--user=NAME") at args[i],
// moving i past it; nothing when args[i] is another option (or the value is
// missing, said in parsed.problem).
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i,
                                       const std::string& name, ParsedImport& parsed) {
  const std::string& arg = args[i];
  // The "=" must follow the name directly: "--user=ann" gives "ann", "--username=ann" is no match,
  // and "--user=" gives an empty value rather than nothing.
  if (arg.starts_with(name + "=")) return arg.substr(name.size() + 1);
  if (arg != name) return std::nullopt;
  if (i + 1 == args.size()) {
    parsed.problem = name + " needs a value";
    return std::nullopt;
  }
  // The next argument is the value whatever it looks like: in "--user --force" the user is
  // "--force".
  return args[++i];
}

ParsedImport ParseImportArguments(const std::vector<std::string>& args) {
  ParsedImport parsed;
  ImportRequest request;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // A reference to the option itself, so it stays the same when i moves on to the option's
    // value.
    const std::string& arg = args[i];
    // A lone "-" is shorter than 2 and so counts as a word, which lets it stand for standard
    // input. After "--" even words with a leading "-" are names.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help") {
      // Arguments after --help are not looked at, but a mistake before it has already ended the
      // loop with its own message.
      parsed.help = true;
      return parsed;
    } else if (arg == "--version") {
      parsed.version = true;
      return parsed;
    } else if (arg == "--append") {
      request.append = true;
    } else if (arg == "--force") {
      request.force = true;
    } else if (arg == "--split") {
      request.split = true;
    } else if (arg == "--update") {
      request.update = true;
    } else if (arg == "--prune") {
      request.prune = true;
    } else if (std::optional<std::string> value = OptionValue(args, i, "--user", parsed)) {
      request.user = *value;
    } else if (std::optional<std::string> file = OptionValue(args, i, "--cacert", parsed)) {
      request.caFile = *file;
    } else if (!parsed.problem.empty()) {
      // Reached when --user or --cacert came last without a value. It has to follow both
      // OptionValue calls, or the argument would end up as an unknown option and lose its message.
      return parsed;
    } else if (arg == "--intl" || arg.starts_with("--intl=")) {
      if (arg == "--intl" && i + 1 == args.size()) {
        parsed.problem = "--intl needs a prefix";
        return parsed;
      }
      // 7 is the length of "--intl=". The check above makes sure that args[++i] exists; "--intl="
      // alone gives an empty prefix, which IsDigits refuses.
      request.intlPrefix = arg == "--intl" ? args[++i] : arg.substr(7);
      if (!IsDigits(request.intlPrefix)) {
        parsed.problem =
            "the international prefix must be 1 to 10 digits: \"" + request.intlPrefix + "\"";
        return parsed;
      }
    } else {
      parsed.problem = "unknown option " + arg;
      return parsed;
    }
  }
  // Each flag counts as 0 or 1, so a sum of 2 or 3 means that at least two were given. Repeating
  // the same option does no harm.
  if (int(request.append) + int(request.force) + int(request.update) > 1) {
    parsed.problem = "--append, --force and --update exclude each other";
  } else if (request.prune && !request.update) {
    parsed.problem = "--prune goes with --update";
  } else if (request.user && request.user->empty()) {
    parsed.problem = "--user needs a name";
  } else if (words.size() < 2) {
    parsed.problem = "give one or more contact files, folders or address books and the list's name";
  } else {
    // The last word is the list and those before it are the sources, in the order given. Options
    // may stand anywhere between them.
    request.listName = words.back();
    words.pop_back();
    request.files = words;
    parsed.request = request;
  }
  return parsed;
}

class Import {
 public:
  Import(const ImportRequest& request, const CommandFolders& folders, std::istream& in,
         std::ostream& out, std::ostream& err, AddressBookReader* books)
      : request_(request),
        dir_(folders.lists),
        filesDir_(folders.files),
        in_(in),
        out_(out),
        err_(err),
        books_(books) {}

  // Returns the exit status. The list's name, lock and existing content are checked before any
  // source is read, so a refusal on their account comes before a server is asked.
  int Run() {
    std::optional<std::string> baseName = ListBaseNameArgument(request_.listName);
    if (!baseName) {
      return Fail("\"" + request_.listName + "\" cannot name a list: " + ListNameRule(), 2);
    }
    list_.baseName = *baseName;
    // Must come before the plain --split below, which would take the parts already there as being
    // in the way.
    if (request_.split && request_.update) return UpdateParts(*baseName);
    if (request_.split) {
      std::optional<EntryConversion> conversion = ReadAndConvert();
      return conversion ? WriteParts(*baseName, conversion->entries) : 1;
    }
    const fs::path listPath = ListFilePath(*baseName, dir_);
    const std::string listFile = listPath.filename().string();
    // Held to the end, so no Voxtrel has the list loaded while it is written.
    const LockHolderFile lock = LockList(*baseName, dir_);
    // Locking comes before the look at the file, so the list read below is the one the write
    // replaces. The other lock states let the import go on.
    if (lock.state() == LockHolderFile::State::HeldByOther ||
        lock.state() == LockHolderFile::State::Blocked)
      return Fail(listFile + " is " + InUseByText(lock) + "; nothing written");
    const bool exists = fs::exists(listPath);
    // An --update of a list that is not there goes on below and writes it as a new one.
    if (exists && request_.update) return Update(listFile);
    if (exists && !request_.append && !request_.force) {
      return Fail(listFile +
                  " already exists: --append adds to it, --force replaces it, --update "
                  "brings it up to date");
    }
    // Only --append loads the old list. With --force list_ stays empty, so the old entries are
    // neither counted nor written again.
    if (exists && request_.append && !ReadExistingList(listFile)) return 1;
    const size_t existing = RecordsInFile();

    std::optional<EntryConversion> conversion = ReadAndConvert();
    if (!conversion) return 1;
    // existing was taken before the new entries join list_, so nothing counts twice. With 290 in
    // the file and 15 new ones the total is 305, over a limit of 300, and the file stays as it is.
    const size_t total = existing + conversion->entries.size();
    if (total > static_cast<size_t>(kEntryLimit)) {
      const size_t added = conversion->entries.size();
      std::string count = std::to_string(added) + (added == 1 ? " entry" : " entries");
      if (existing > 0)
        count += " and the " + std::to_string(existing) + " in " + listFile + " make " +
                 std::to_string(total);
      return Fail(count + ", and a list holds at most " + std::to_string(kEntryLimit) +
                  "; nothing written (--split writes them into as many "
                  "lists as they need)");
    }
    // New entries go behind the old ones, which keep their places.
    list_.entries.insert(list_.entries.end(), conversion->entries.begin(),
                         conversion->entries.end());
    try {
      WritePhoneList(list_, dir_);
    } catch (const RuntimeFailure& failure) {
      return Fail(listFile + " could not be written: " + failure.what());
    }
    out_ << listFile << ": " << total << (total == 1 ? " entry" : " entries");
    if (existing > 0) out_ << " (" << conversion->entries.size() << " added)";
    out_ << "\n";
    return 0;
  }

 private:
  // --update of an existing list: the merge written, or nothing when it
  // changes nothing.
  int Update(const std::string& listFile) {
    if (!ReadExistingList(listFile)) return 1;
    std::optional<EntryConversion> conversion = ReadAndConvert();
    if (!conversion) return 1;
    // Records past the limit are not in list_.entries, so the merge does not see them. A file of
    // 304 with 300 loaded gives 4 here. This must be worked out before list_.entries is replaced,
    // since RecordsInFile counts from it.
    const size_t pastLimit = RecordsInFile() - list_.entries.size();
    ListMerge merge = MergeIntoList(list_.entries, conversion->entries, request_.prune);
    // Told before the check for changes, since entries that are gone but kept may be all there is
    // to say.
    TellGone(merge.gone);
    const size_t total = merge.entries.size() + pastLimit;
    if (!merge.changed) {
      out_ << listFile << ": " << total << (total == 1 ? " entry" : " entries")
           << ", up to date; nothing written\n";
      return 0;
    }
    // Comes after the check for changes: a list already over the limit still counts as up to date
    // when the merge alters nothing.
    if (total > static_cast<size_t>(kEntryLimit)) {
      return Fail(listFile + " would hold " + std::to_string(total) +
                  " entries, and a list holds at most " + std::to_string(kEntryLimit) +
                  "; nothing written");
    }
    // From here on merge.entries is moved away; total was counted beforehand and the message needs
    // only the other members of merge.
    list_.entries = std::move(merge.entries);
    try {
      WritePhoneList(list_, dir_);
    } catch (const RuntimeFailure& failure) {
      return Fail(listFile + " could not be written: " + failure.what());
    }
    out_ << listFile << ": " << total << (total == 1 ? " entry" : " entries") << " ("
         << merge.updated << " updated, " << merge.added << " added";
    if (request_.prune) out_ << ", " << merge.gone.size() << " removed";
    out_ << ")\n";
    return 0;
  }

  // --update --split: the parts there (1, 2, ... as long as they follow on)
  // brought up to date as one list. Kept entries stay in their part and
  // place; new ones, in name order, fill the last part up and go on in new
  // parts. Only the parts that change are written.
  int UpdateParts(const std::string& baseName) {
    // The parts as read stay unaltered to the end, to be compared with the new ones before
    // writing.
    std::vector<PhoneList> parts;
    // Keeps the lock of each part until the method returns, not just for one round of the loop.
    std::vector<LockHolderFile> locks;
    // Runs parallel to all: parts of 300 and 120 entries give 300 times 0, then 120 times 1.
    std::vector<size_t> partOf;  // of each entry of the parts, one after another
    std::vector<PhoneEntry> all;
    for (int number = 1;; ++number) {
      PhoneList part;
      part.baseName = PartBaseName(baseName, number);
      const std::string file = ListFilePath(part.baseName, dir_).filename().string();
      if (!fs::exists(dir_ / file)) break;
      locks.push_back(LockList(part.baseName, dir_));
      if (locks.back().state() == LockHolderFile::State::HeldByOther ||
          locks.back().state() == LockHolderFile::State::Blocked)
        return Fail(file + " is " + InUseByText(locks.back()) + "; nothing written");
      // A part with records past the limit is refused, because the entries not loaded would be
      // missing from the merge.
      if (ReadPhoneList(part, dir_) != ListRead::Read || part.recordsPastLimitAt)
        return Fail(file + " cannot be read as a telephone list; nothing written");
      all.insert(all.end(), part.entries.begin(), part.entries.end());
      // parts.size() is the index this part is about to get, so this has to stand before the
      // push_back. The entries too must be copied before part is moved.
      partOf.insert(partOf.end(), part.entries.size(), parts.size());
      parts.push_back(std::move(part));
    }
    // Read only once every part is locked and loaded, so a part in use ends the command before any
    // source is opened.
    std::optional<EntryConversion> conversion = ReadAndConvert();
    if (!conversion) return 1;
    // No part yet means a first split. It also guarantees the parts.back() and changed.back() used
    // below.
    if (parts.empty()) return WriteParts(baseName, conversion->entries);
    ListMerge merge = MergeIntoList(all, conversion->entries, request_.prune);
    TellGone(merge.gone);
    if (!merge.changed) {
      out_ << PartBaseName(baseName, 1) << ".lst to " << parts.back().baseName
           << ".lst: " << all.size() << " entries, up to date; nothing written\n";
      return 0;
    }
    // Copied so that each part keeps its base name and whatever else it holds besides the entries.
    std::vector<PhoneList> changed = parts;
    for (PhoneList& part : changed) part.entries.clear();
    const size_t kept = merge.keptFrom.size();
    // The first entries of the merge are the kept ones, and keptFrom[i] is the place in all that
    // entry i came from. With partOf {0, 0, 1} and keptFrom {0, 2}, the first entry goes back to
    // part 0 and the second to part 1.
    for (size_t i = 0; i < kept; ++i)
      changed[partOf[merge.keptFrom[i]]].entries.push_back(merge.entries[i]);
    std::vector<PhoneEntry> added(merge.entries.begin() + static_cast<std::ptrdiff_t>(kept),
                                  merge.entries.end());
    // Stable, so new entries that compare equal stay in the order the merge gave them.
    std::stable_sort(added.begin(), added.end(), [](const PhoneEntry& a, const PhoneEntry& b) {
      return ComesBefore(a, b, SortOrder::NameAscending);
    });
    for (const PhoneEntry& entry : added) {
      // With a limit of 300 and 298 entries in the last part, 5 new ones put 2 there and 3 in a
      // new part. Room that --prune makes in an earlier part is not filled.
      if (changed.back().entries.size() >= static_cast<size_t>(kEntryLimit)) {
        PhoneList next;
        // Parts count from 1 without a gap, so after two of them the next is number 3.
        next.baseName = PartBaseName(baseName, static_cast<int>(changed.size()) + 1);
        changed.push_back(std::move(next));
      }
      changed.back().entries.push_back(entry);
    }
    for (size_t i = 0; i < changed.size(); ++i) {
      // The records are compared as they would be written. The index test comes first because new
      // parts have no counterpart in parts and are written in any case.
      const bool same = i < parts.size() && EntryRecords(parts[i]) == EntryRecords(changed[i]);
      if (same) continue;
      const std::string file = ListFilePath(changed[i].baseName, dir_).filename().string();
      try {
        WritePhoneList(changed[i], dir_);
      } catch (const RuntimeFailure& failure) {
        return Fail(file + " could not be written: " + failure.what());
      }
      const size_t count = changed[i].entries.size();
      out_ << file << ": " << count << (count == 1 ? " entry" : " entries") << "\n";
    }
    out_ << merge.updated << " updated, " << merge.added << " added";
    if (request_.prune) out_ << ", " << merge.gone.size() << " removed";
    out_ << "\n";
    return 0;
  }

  // The entries the source no longer has, by name and number.
  void TellGone(const std::vector<PhoneEntry>& gone) {
    WarningTeller warnings(err_, "voxtrel-import: ");
    // Without --prune these entries stay in the list, so the same ones are told again at the next
    // update.
    const std::string fate = request_.prune ? "removed" : "kept (--prune leaves such entries out)";
    for (const PhoneEntry& entry : gone) {
      warnings.Tell("gone", WithoutControls(Cp437ToUtf8(entry.name)) + " (" +
                                WithoutControls(Cp437ToUtf8(entry.number)) +
                                ") is no longer in the source; " + fate);
    }
    warnings.Finish();
  }

  // How many whole records the list file holds: those shown and those past
  // the entry limit, which a list of more than 300 keeps too.
  size_t RecordsInFile() const {
    // Without a position for further records, the loaded entries are the whole file.
    if (!list_.recordsPastLimitAt) return list_.entries.size();
    std::optional<TextLineReader> reader =
        TextLineReader::OpenAt(ListFilePath(list_.baseName, dir_), *list_.recordsPastLimitAt);
    size_t lines = 0;
    while (reader && reader->SkipLine()) ++lines;
    // A record takes three lines, and the division drops an unfinished one at the end: 7 lines
    // count as 2 records. If the file cannot be opened, lines stays 0 and only the loaded entries
    // count.
    return list_.entries.size() + lines / 3;
  }

  // The entries of every file, the warnings told; nothing when a file
  // cannot be read or no contact has a number.
  std::optional<EntryConversion> ReadAndConvert() {
    std::vector<Contact> contacts;
    ContactSources sources(filesDir_, in_, err_, books_, {request_.user, request_.caFile});
    for (const std::string& source : request_.files) {
      // One unreadable source ends the import, so a list is not made from only some of them.
      // Otherwise the contacts of all sources gather in one vector and are converted together.
      if (!sources.Read(source, contacts)) return std::nullopt;
    }
    EntryConversion conversion = ContactsToEntries(contacts, request_.intlPrefix);
    WarningTeller warnings(err_, "voxtrel-import: ");
    // Warnings and the count of contacts without a number come before the check for an empty
    // result, so that they can explain it.
    for (const std::string& warning : conversion.warnings) warnings.Tell(warning);
    warnings.Finish();
    if (conversion.withoutNumber > 0) {
      err_ << "voxtrel-import: " << conversion.withoutNumber
           << (conversion.withoutNumber == 1 ? " contact has" : " contacts have")
           << " no telephone number and " << (conversion.withoutNumber == 1 ? "was" : "were")
           << " left out\n";
    }
    // This also protects an --update: merging an empty source would make every entry count as
    // gone, and --prune would then remove them all. The status from Fail is not needed, as the
    // callers return 1 themselves.
    if (conversion.entries.empty()) {
      Fail("no telephone number to import; nothing written");
      return std::nullopt;
    }
    return conversion;
  }

  // --split: the entries in name order over as many lists as they need,
  // each list said with the names it begins and ends with. Nothing is
  // written when a list to be made is there already (unless --force).
  int WriteParts(const std::string& baseName, const std::vector<PhoneEntry>& entries) {
    // With --append the plan takes the existing last list into account; part.kept then says how
    // many of a part's entries were there before.
    SplitPlan plan = PlanSplit(baseName, entries, request_.append, dir_);
    if (!plan.problem.empty()) return Fail(plan.problem);
    // Checked for the whole plan before the first write, so one list in the way stops all of them.
    if (!plan.inTheWay.empty() && !request_.force) {
      std::string names;
      for (const std::string& name : plan.inTheWay) names += (names.empty() ? "" : ", ") + name;
      return Fail(names + (plan.inTheWay.size() == 1 ? " already exists" : " already exist") +
                  ": --append adds to the last list, --force replaces them; nothing written");
    }
    for (ListPart& part : plan.parts) {
      const std::string file = ListFilePath(part.list.baseName, dir_).filename().string();
      try {
        WritePhoneList(part.list, dir_);
      } catch (const RuntimeFailure& failure) {
        return Fail(file + " could not be written: " + failure.what());
      }
      const std::vector<PhoneEntry>& written = part.list.entries;
      // The range covers the new entries only, starting behind the kept ones: with kept 290 of 300
      // it begins at index 290 and the message says 10 added. Each part must therefore hold at
      // least one new entry, or the index would run past the end.
      const std::string range =
          Cp437ToUtf8(written[part.kept].name) + " to " + Cp437ToUtf8(written.back().name);
      out_ << file << ": " << written.size() << (written.size() == 1 ? " entry" : " entries");
      if (part.kept > 0) out_ << " (" << written.size() - part.kept << " added, " << range << ")\n";
      else out_ << ", " << range << "\n";
    }
    return 0;
  }

  // Hands the status back so that a caller can tell the reason and return in one statement. 1 is
  // the usual status; 2 is for a name that cannot be a list's.
  int Fail(const std::string& why, int status = 1) {
    err_ << "voxtrel-import: " << why << "\n";
    return status;
  }

  // Fills list_ from the file that its baseName stands for, so Run has to set that name first. On
  // failure the reason has been told already and the caller only returns 1.
  bool ReadExistingList(const std::string& listFile) {
    if (ReadPhoneList(list_, dir_) != ListRead::Read) {
      Fail(listFile + " cannot be read as a telephone list; nothing written");
      return false;
    }
    return true;
  }

  // The request and both folders are references, not copies: they must outlive the Import.
  const ImportRequest& request_;
  const fs::path& dir_;
  const fs::path& filesDir_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  // May be null, as the default in the header has it; it is only passed on to ContactSources.
  AddressBookReader* books_;
  // The one list that is written, added to or updated. RecordsInFile reads its entries and
  // position, so its result changes as soon as the entries do.
  PhoneList list_;
};

}  // namespace

// The temporary CommandFolders lives until the inner call returns, which is as long as Import
// refers to it.
int RunImport(const std::vector<std::string>& args, const fs::path& dir, std::istream& in,
              std::ostream& out, std::ostream& err, AddressBookReader* books) {
  return RunImport(args, CommandFolders{dir, dir}, in, out, err, books);
}

int RunImport(const std::vector<std::string>& args, const CommandFolders& folders, std::istream& in,
              std::ostream& out, std::ostream& err, AddressBookReader* books) {
  ParsedImport parsed = ParseImportArguments(args);
  // help and version are looked at before request, which is empty for them too and would otherwise
  // end as a wrong command line.
  if (parsed.help) {
    out << kUsage << kHelpDetails << HelpTrailerOf("voxtrel-import");
    return 0;
  }
  if (parsed.version) {
    out << VersionReportOf("voxtrel-import");
    return 0;
  }
  if (!parsed.request) {
    err << "voxtrel-import: " << parsed.problem << "\n" << kUsage;
    return 2;
  }
  // parsed is a local that outlasts this temporary Import, so its reference to the request stays
  // valid during Run.
  return Import(*parsed.request, folders, in, out, err, books).Run();
}

}  // namespace vox
