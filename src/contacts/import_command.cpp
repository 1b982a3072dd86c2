#include "contacts/import_command.h"

#include <optional>

#include "contacts/contact_entries.h"
#include "contacts/contact_file.h"
#include "contacts/contact_text.h"
#include "contacts/list_argument.h"
#include "core/failure.h"
#include "core/version_number.h"
#include "phonelist/phone_list.h"
#include "platform/safe_file.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: voxtrel-import [--append | --force] [--intl PREFIX] FILE... LISTNAME\n"
    "Turns contact files (vCard, CSV with a header row, abook) into the telephone\n"
    "list LISTNAME.lst in the current directory.\n"
    "  --append       add the entries to an existing list\n"
    "  --force        replace an existing list\n"
    "  --intl PREFIX  what a leading \"+\" becomes (default 00)\n";

struct ImportRequest {
  bool append = false;
  bool force = false;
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
    } else if (arg == "--intl" || arg.starts_with("--intl=")) {
      if (arg == "--intl" && i + 1 == args.size()) {
        parsed.problem = "--intl needs a prefix";
        return parsed;
      }
      request.intlPrefix = arg == "--intl" ? args[++i] : arg.substr(7);
      if (!IsDigits(request.intlPrefix)) {
        parsed.problem = "the international prefix must be 1 to 10 digits: \"" + request.intlPrefix + "\"";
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
  Import(const ImportRequest& request, const fs::path& dir, std::ostream& out, std::ostream& err)
      : request_(request), dir_(dir), out_(out), err_(err) {}

  int Run() {
    std::optional<std::string> baseName = ListBaseNameArgument(request_.listName);
    if (!baseName) {
      return Fail("\"" + request_.listName + "\" cannot name a list: 1 to 8 letters or digits, "
                  "no blank, \".\" or any of * ? \" / \\ [ ] : | < > + = ; , $ ` ' & ( ) !", 2);
    }
    list_.baseName = *baseName;
    const fs::path listPath = ListFilePath(*baseName, dir_);
    const std::string listFile = listPath.filename().string();
    const bool exists = fs::exists(listPath);
    if (exists && !request_.append && !request_.force) {
      return Fail(listFile + " already exists: --append adds to it, --force replaces it");
    }
    if (exists && request_.append && !ReadExistingList(listFile)) return 1;
    const size_t existing = list_.entries.size();

    std::vector<Contact> contacts;
    for (const std::string& file : request_.files) {
      if (!ReadFile(file, contacts)) return 1;
    }
    EntryConversion conversion = ContactsToEntries(contacts, request_.intlPrefix);
    for (const std::string& warning : conversion.warnings) err_ << "voxtrel-import: " << warning << "\n";
    if (conversion.withoutNumber > 0) {
      err_ << "voxtrel-import: " << conversion.withoutNumber
           << (conversion.withoutNumber == 1 ? " contact has" : " contacts have")
           << " no telephone number and " << (conversion.withoutNumber == 1 ? "was" : "were")
           << " left out\n";
    }
    if (conversion.entries.empty()) return Fail("no telephone number to import; nothing written");
    const size_t total = existing + conversion.entries.size();
    if (total > static_cast<size_t>(kEntryLimit)) {
      std::string count = std::to_string(conversion.entries.size()) + " entries";
      if (existing > 0) count += " and the " + std::to_string(existing) + " in " + listFile;
      return Fail(count + " make " + std::to_string(total) + ", and a list holds at most " +
                  std::to_string(kEntryLimit) + "; nothing written (import the contacts into "
                  "several lists)");
    }
    list_.entries.insert(list_.entries.end(), conversion.entries.begin(), conversion.entries.end());
    try {
      WritePhoneList(list_, dir_);
    } catch (const RuntimeFailure& failure) {
      return Fail(listFile + " could not be written: " + failure.what());
    }
    out_ << listFile << ": " << total << (total == 1 ? " entry" : " entries");
    if (existing > 0) out_ << " (" << conversion.entries.size() << " added)";
    out_ << "\n";
    return 0;
  }

 private:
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

  bool ReadFile(const std::string& file, std::vector<Contact>& contacts) {
    std::optional<std::string> bytes = ReadWholeFile(dir_ / file);
    if (!bytes) {
      Fail(file + ": cannot be read; nothing written");
      return false;
    }
    DecodedText text = DecodeContactText(*bytes);
    if (text.guessedWindows1252) {
      err_ << "voxtrel-import: " << file << ": not UTF-8; read as Windows-1252\n";
    }
    std::optional<ContactFormat> format = DetectContactFormat(text.utf8);
    std::optional<std::vector<Contact>> read;
    if (format) read = ReadContacts(text.utf8, *format);
    if (!read) {
      Fail(file + ": not a vCard file, a CSV file with a header row naming the name and telephone "
           "columns, or an abook address book; nothing written");
      return false;
    }
    contacts.insert(contacts.end(), read->begin(), read->end());
    return true;
  }

  const ImportRequest& request_;
  const fs::path& dir_;
  std::ostream& out_;
  std::ostream& err_;
  PhoneList list_;
};

}  // namespace

int RunImport(const std::vector<std::string>& args, const fs::path& dir, std::ostream& out,
              std::ostream& err) {
  ParsedImport parsed = ParseImportArguments(args);
  if (parsed.help) {
    out << kUsage;
    return 0;
  }
  if (parsed.version) {
    out << "voxtrel-import " << kVersionText << "\n";
    return 0;
  }
  if (!parsed.request) {
    err << "voxtrel-import: " << parsed.problem << "\n" << kUsage;
    return 2;
  }
  return Import(*parsed.request, dir, out, err).Run();
}

}  // namespace vox
