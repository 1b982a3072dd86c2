// voxtrel-import: contact files (vCard, CSV, abook) into a telephone list in
// the current directory. See voxtrel-import(1).

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "contacts/command_folders.h"
#include "contacts/import_command.h"
#include "core/program_texts.h"

int main(int argc, char** argv) {
  try {
    // The lists in the folder VOXTREL_DIR names, as for voxtrel; the
    // contact files named from the current directory.
    const vox::ListFolderChoice lists = vox::ListFolderOf(std::getenv("VOXTREL_DIR"));
    if (lists.problem && !vox::AsksForInfo(argc, argv)) {
      std::cerr << "voxtrel-import: " << *lists.problem << "\n";
      return 1;
    }
    int status =
        vox::RunImport(std::vector<std::string>(argv + 1, argv + argc),
                       vox::CommandFolders{lists.folder, "."}, std::cin, std::cout, std::cerr);
    // What went to standard output has to have arrived (a full disk, >/dev/full).
    if (!vox::FinishStandardOutput("voxtrel-import") && status == 0) return 1;
    return status;
  } catch (const std::exception& e) {
    std::cerr << "voxtrel-import: " << e.what() << "\n";
    return 1;
  }
}
