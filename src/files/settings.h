#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/ini_store.h"
#include "files/setting_keys.h"
#include "files/write_result.h"

namespace tolvane {

class ProgramFolder;

// How the settings files are read; a test counts the reads through it.
using SettingsReader = std::function<IniFileRead(const std::filesystem::path&)>;

// A change of one settings file, key by key through the table.
class SettingsEdit {
 public:
  explicit SettingsEdit(IniDocument& document) : document_(document) {}
  // Values are single lines: a CR or LF in one (pasted into a box) is left
  // out, so that it cannot end the line and start a key or a section.
  void set(const SettingKey& key, std::string_view value);
  void remove(const SettingKey& key);

 private:
  IniDocument& document_;
};

// The settings of a program folder (data\3d\sz.ini and data\SheZhi.ini),
// read once when a window or a command starts, under the folder's locks,
// and written back whole, in one atomic write, at each change. While it is
// held nobody else writes these files: a window keeps every command-line
// change out of the folder. A copy is a snapshot for a job on another
// thread; only the owner's thread changes the original.
class Settings {
 public:
  // Nothing stored; a change has nowhere to go and fails.
  Settings() = default;

  // A missing file reads as an empty one. One that cannot be read is kept
  // apart: its keys read as missing and it is never written over.
  static Settings read(const ProgramFolder& folder, const SettingsReader& reader = readIniFile);

  bool readable(SettingsFileId file) const { return files_[index(file)].failure.empty(); }
  // Why the file could not be read; empty when it could.
  const std::string& failure(SettingsFileId file) const { return files_[index(file)].failure; }

  // The stored text; nothing when the key is missing.
  std::optional<std::string_view> find(const SettingKey& key) const;
  // The stored text, a missing key as the empty text.
  std::string stored(const SettingKey& key) const;

  // The value the key holds for the program: the stored text when its type
  // takes it, the key's fallback when it is missing or unusable, with the
  // reason in `problem` for an unusable one.
  struct Value {
    std::string text;
    std::string problem;
  };
  Value value(const SettingKey& key) const;

  // One key, or several of one file, in one write. Nothing changes here when
  // the write fails; a file that could not be read is refused.
  WriteResult set(const SettingKey& key, std::string_view value);
  WriteResult change(SettingsFileId file, const std::function<void(SettingsEdit&)>& edit);

 private:
  struct File {
    std::filesystem::path path;
    IniDocument document;
    std::string failure;
  };
  static size_t index(SettingsFileId file) { return file == SettingsFileId::Program ? 0 : 1; }

  std::array<File, 2> files_;
};

}  // namespace tolvane
