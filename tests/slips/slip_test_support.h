#pragma once

#include <string>
#include <vector>

#include "files/program_folder.h"
#include "files/text_file.h"
#include "slips/slip_file_writer.h"
#include "support/temp_folder.h"

namespace tolvane::testing {

inline const SlipAuthor kTestAuthor{"张三", "2026/12/15"};

// A program folder in a fresh temporary folder, with data/3d made.
struct SlipFolder {
  TempFolder temp;
  ProgramFolder folder{temp.path()};
  SlipFolder() { folder.createDataFolders(); }

  // A slip file holding the given numbers in the block layout, with its
  // amount line stating their number.
  void writeSlip(const std::string& name, const std::vector<std::string>& numbers) const {
    SlipFileContent content;
    content.issue = name.substr(0, 7);
    content.itemText = "测试";
    content.count = static_cast<long long>(numbers.size());
    content.numbers = numbers;
    writeTextFileAtomically(folder.slipFile(name), slipFileText(content, kTestAuthor));
  }
  std::string read(const std::string& name) const { return readWholeFile(folder.slipFile(name)); }
};

}  // namespace tolvane::testing
