#include "contacts/import_command.h"

#include <iterator>
#include <optional>

#include "contacts/contact_entries.h"
#include "contacts/contact_file.h"
#include "contacts/contact_text.h"
#include "contacts/list_argument.h"
#include "contacts/list_split.h"
#include "contacts/vcard_reader.h"
#include "contacts/warning_teller.h"
#include "core/failure.h"
#include "core/program_texts.h"
#include "phonelist/list_lock.h"
#include "phonelist/list_name.h"
#include "phonelist/phone_list.h"
#include "platform/files/input_file.h"
#include "platform/files/safe_file.h"
#include "platform/files/text_line_reader.h"
#include "platform/text/cp437.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: voxtrel-import [--append | --force] [--split] [--intl PREFIX]\n"
    "                      FILE... LISTNAME\n"
    "Turns contact files (vCard, CSV with a header row, abook) into the telephone\n"
    "list LISTNAME.lst in the current directory (or the folder VOXTREL_DIR names).\n"
    "  --append       add the entries to an existing list\n"
    "  --force        replace an existing list\n"
    "  --split        more than 300 entries: the lists LISTNAME1, LISTNAME2 and on\n"
    "  --intl PREFIX  what a leading \"+\" becomes (default 00)\n";

// The rest of --help: what it reads and writes, and where problems go.
constexpr const char* kHelpDetails =
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Files: each FILE is read (\"-\": standard input); LISTNAME.lst in the lists'\n"
    "folder is written (with --append, added to).\n"
    "Environment: VOXTREL_DIR the lists' folder (default: the current directory),\n"
    "as for voxtrel; LANG, LC_ALL, LC_CTYPE the character set of the messages.\n"
    "Exit status: 0 written, 1 nothing written (the reason on standard error),\n"
    "2 a wrong command line.\n"
    "\n";

struct ImportRequest {
  bool append = false;
  bool force = false;
  bool split = false;  // as many lists as the entries need
  std::string intlPrefix = "00";
  std::vector<std::string> files;
  std::string listName;
};

// The command line, or the reason it is wrong.
struct ParsedImport {
  std::optional<ImportRequest> request;
  std::string problem;
  bool help = false;
  bool version = false;
};

// What a list's name may be, from the rule every way of naming a list uses.
std::string ListNameRule() {
  std::string refused;
  for (char c : kRefusedNameCharacters)
    if (c != ' ' && c != '.') refused += std::string(refused.empty() ? "" : " ") + c;
  return "1 to " + std::to_string(kMaxBaseNameLength) +
         R"( characters, not starting with "-", and no blank, ".", control character or any of )" +
         refused;
}

bool IsDigits(const std::string& text) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

ParsedImport ParseImportArguments(const std::vector<std::string>& args) {
  ParsedImport parsed;
  ImportRequest request;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help") {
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
    } else if (arg == "--intl" || arg.starts_with("--intl=")) {
      if (arg == "--intl" && i + 1 == args.size()) {
        parsed.problem = "--intl needs a prefix";
        return parsed;
      }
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
  if (request.append && request.force) {
    parsed.problem = "--append and --force exclude each other";
  } else if (words.size() < 2) {
    parsed.problem = "give one or more contact files and the list's name";
  } else {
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
         std::ostream& out, std::ostream& err)
      : request_(request),
        dir_(folders.lists),
        filesDir_(folders.files),
        in_(in),
        out_(out),
        err_(err) {}

  int Run() {
    std::optional<std::string> baseName = ListBaseNameArgument(request_.listName);
    if (!baseName) {
      return Fail("\"" + request_.listName + "\" cannot name a list: " + ListNameRule(), 2);
    }
    list_.baseName = *baseName;
    if (request_.split) {
      std::optional<EntryConversion> conversion = ReadAndConvert();
      return conversion ? WriteParts(*baseName, conversion->entries) : 1;
    }
    const fs::path listPath = ListFilePath(*baseName, dir_);
    const std::string listFile = listPath.filename().string();
    // Held to the end, so no Voxtrel has the list loaded while it is written.
    const LockHolderFile lock = LockList(*baseName, dir_);
    if (lock.state() == LockHolderFile::State::HeldByOther ||
        lock.state() == LockHolderFile::State::Blocked)
      return Fail(listFile + " is " + InUseByText(lock) + "; nothing written");
    const bool exists = fs::exists(listPath);
    if (exists && !request_.append && !request_.force) {
      return Fail(listFile + " already exists: --append adds to it, --force replaces it");
    }
    if (exists && request_.append && !ReadExistingList(listFile)) return 1;
    const size_t existing = RecordsInFile();

    std::optional<EntryConversion> conversion = ReadAndConvert();
    if (!conversion) return 1;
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
  // How many whole records the list file holds: those shown and those past
  // the entry limit, which a list of more than 300 keeps too.
  size_t RecordsInFile() const {
    if (!list_.recordsPastLimitAt) return list_.entries.size();
    std::optional<TextLineReader> reader =
        TextLineReader::OpenAt(ListFilePath(list_.baseName, dir_), *list_.recordsPastLimitAt);
    size_t lines = 0;
    while (reader && reader->SkipLine()) ++lines;
    return list_.entries.size() + lines / 3;
  }

  // The entries of every file, the warnings told; nothing when a file
  // cannot be read or no contact has a number.
  std::optional<EntryConversion> ReadAndConvert() {
    std::vector<Contact> contacts;
    for (const std::string& file : request_.files) {
      if (!ReadFile(file, contacts)) return std::nullopt;
    }
    EntryConversion conversion = ContactsToEntries(contacts, request_.intlPrefix);
    WarningTeller warnings(err_, "voxtrel-import: ");
    for (const std::string& warning : conversion.warnings) warnings.Tell(warning);
    warnings.Finish();
    if (conversion.withoutNumber > 0) {
      err_ << "voxtrel-import: " << conversion.withoutNumber
           << (conversion.withoutNumber == 1 ? " contact has" : " contacts have")
           << " no telephone number and " << (conversion.withoutNumber == 1 ? "was" : "were")
           << " left out\n";
    }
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
    SplitPlan plan = PlanSplit(baseName, entries, request_.append, dir_);
    if (!plan.problem.empty()) return Fail(plan.problem);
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
      const std::string range =
          Cp437ToUtf8(written[part.kept].name) + " to " + Cp437ToUtf8(written.back().name);
      out_ << file << ": " << written.size() << (written.size() == 1 ? " entry" : " entries");
      if (part.kept > 0) out_ << " (" << written.size() - part.kept << " added, " << range << ")\n";
      else out_ << ", " << range << "\n";
    }
    return 0;
  }

  int Fail(const std::string& why, int status = 1) {
    err_ << "voxtrel-import: " << why << "\n";
    return status;
  }

  bool ReadExistingList(const std::string& listFile) {
    if (ReadPhoneList(list_, dir_) != ListRead::Read) {
      Fail(listFile + " cannot be read as a telephone list; nothing written");
      return false;
    }
    return true;
  }

  // The bytes of file, "-" standard input; the system's reason when it
  // cannot be read.
  std::optional<std::string> ReadBytes(const std::string& file) {
    if (file == "-") {
      std::string bytes(std::istreambuf_iterator<char>(in_), {});
      if (in_.bad()) {
        Fail("standard input could not be read; nothing written");
        return std::nullopt;
      }
      return bytes;
    }
    InputRead read = ReadInputFile(filesDir_ / file);
    if (read.error) {
      Fail(file + ": " + read.error.message());
      return std::nullopt;
    }
    return read.bytes;
  }

  bool ReadFile(const std::string& file, std::vector<Contact>& contacts) {
    std::optional<std::string> bytes = ReadBytes(file);
    if (!bytes) return false;
    const std::string shownName = file == "-" ? "standard input" : file;
    DecodedText text = DecodeContactText(*bytes);
    *bytes = std::string();  // only one copy of a large file held at a time
    if (text.guessedWindows1252) {
      err_ << "voxtrel-import: " << shownName << ": not UTF-8; read as Windows-1252\n";
    }
    std::optional<ContactFormat> format = DetectContactFormat(text.utf8);
    std::optional<std::vector<Contact>> read;
    if (format) read = ReadContacts(text.utf8, *format);
    if (!read) {
      Fail(shownName +
           ": not a vCard file, a CSV file with a header row naming the name and telephone "
           "columns, or an abook address book; nothing written");
      return false;
    }
    if (*format == ContactFormat::VCard && read->size() > kMostCardsInAFile) {
      read->resize(kMostCardsInAFile);
      err_ << "voxtrel-import: " << shownName << ": more than " << kMostCardsInAFile
           << " cards; those after the " << kMostCardsInAFile << "th are left out\n";
    }
    WarningTeller warnings(err_, "voxtrel-import: ");
    for (const Contact& contact : *read) {
      if (contact.unclosedCardLine == 0) continue;
      warnings.Tell(
          "unclosed card",
          shownName + ": the card of " +
              (contact.name.empty() ? std::string("(no name)") : WithoutControls(contact.name)) +
              " begun at line " + std::to_string(contact.unclosedCardLine) +
              " is not closed by END:VCARD; what it holds is read");
    }
    warnings.Finish();
    contacts.insert(contacts.end(), read->begin(), read->end());
    return true;
  }

  const ImportRequest& request_;
  const fs::path& dir_;
  const fs::path& filesDir_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  PhoneList list_;
};

}  // namespace

int RunImport(const std::vector<std::string>& args, const fs::path& dir, std::istream& in,
              std::ostream& out, std::ostream& err) {
  return RunImport(args, CommandFolders{dir, dir}, in, out, err);
}

int RunImport(const std::vector<std::string>& args, const CommandFolders& folders, std::istream& in,
              std::ostream& out, std::ostream& err) {
  ParsedImport parsed = ParseImportArguments(args);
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
  return Import(*parsed.request, folders, in, out, err).Run();
}

}  // namespace vox
