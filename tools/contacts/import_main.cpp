// voxtrel-import: contact files (vCard, CSV, abook), folders of cards and
// CardDAV address books into a telephone list in the current directory.
// See voxtrel-import(1).

#include <iostream>
#include <string>
#include <vector>

#include "carddav/carddav_reader.h"
#include "contacts/import_command.h"
#include "core/program_texts.h"

int main(int argc, char** argv) {
  try {
    vox::CardDavReader books;
    int status = vox::RunImport(std::vector<std::string>(argv + 1, argv + argc), ".", std::cin,
                                std::cout, std::cerr, &books);
    // What went to standard output has to have arrived (a full disk, >/dev/full).
    if (!vox::FinishStandardOutput("voxtrel-import") && status == 0) return 1;
    return status;
  } catch (const std::exception& e) {
    std::cerr << "voxtrel-import: " << e.what() << "\n";
    return 1;
  }
}
