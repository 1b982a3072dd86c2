// voxtrel-import: contact files (vCard, CSV, abook), folders of cards and
// CardDAV address books into a telephone list in the current directory (or
// VOXTREL_DIR).
// See voxtrel-import(1).

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "carddav/carddav_reader.h"
#include "contacts/command_folders.h"
#include "contacts/import_command.h"
#include "contacts/locale_messages.h"
#include "core/program_texts.h"
#include "platform/text/charset_conversion.h"

int main(int argc, char** argv) {
  // Only the character set, for the messages.
  std::setlocale(LC_CTYPE, "");
  vox::LocaleMessages err(std::cerr, vox::LocaleCharset());
  vox::LocaleMessages out(std::cout, vox::LocaleCharset());
  try {
    // The lists in the folder VOXTREL_DIR names, as for voxtrel; the
    // contact files named from the current directory.
    const vox::ListFolderChoice lists = vox::ListFolderOf(std::getenv("VOXTREL_DIR"));
    if (lists.problem && !vox::AsksForInfo(argc, argv)) {
      err << "voxtrel-import: " << *lists.problem << "\n";
      return 1;
    }
    vox::CardDavReader books;
    int status = vox::RunImport(std::vector<std::string>(argv + 1, argv + argc),
                                vox::CommandFolders{lists.folder, "."}, std::cin, out, err, &books);
    out.flush();
    // What went to standard output has to have arrived (a full disk, >/dev/full).
    if (!vox::FinishStandardOutput("voxtrel-import") && status == 0) return 1;
    return status;
  } catch (const std::exception& e) {
    err << "voxtrel-import: " << e.what() << "\n";
    return 1;
  }
}
