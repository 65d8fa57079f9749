/*
 * Loads two settings files into documents held in memory, answers lookups from them and writes a
 * file back at each change. Both stored and value build on find. A single-key set goes through
 * change, which edits a copy of the document, writes that out and keeps it only on success, so a
 * failed write leaves memory as it was.
 */
#include "files/settings.h"

#include "files/program_folder.h"

namespace tolvane {

void SettingsEdit::set(const SettingKey& key, std::string_view value) {
  std::string line;
  line.reserve(value.size());
  for (const char c : value)
    if (c != '\r' && c != '\n') line += c;
  document_.set(key.section, key.name, line);
}

void SettingsEdit::remove(const SettingKey& key) { document_.remove(key.section, key.name); }

Settings Settings::read(const ProgramFolder& folder, const SettingsReader& reader) {
  Settings settings;
  // The order must match index(): slot 0 is SettingsFileId::Program, slot 1 the other file.
  const std::filesystem::path paths[] = {folder.settingsFile(), folder.userFile()};
  for (size_t i = 0; i < settings.files_.size(); ++i) {
    File& file = settings.files_[i];
    file.path = paths[i];
    IniFileRead read = reader(file.path);
    if (read.ok()) {
      file.document = std::move(read.document);
    } else {
      file.failure = std::move(read.failure);
    }
  }
  return settings;
}

std::optional<std::string_view> Settings::find(const SettingKey& key) const {
  return files_[index(key.file)].document.find(key.section, key.name);
}

std::string Settings::stored(const SettingKey& key) const {
  return std::string(find(key).value_or(std::string_view()));
}

Settings::Value Settings::value(const SettingKey& key) const {
  const std::optional<std::string_view> text = find(key);
  // Only a missing key takes this way out; a key stored with empty text goes on to the type check.
  if (!text) return {std::string(key.fallback), {}};
  std::string problem = settingValueProblem(key, *text);
  if (problem.empty()) return {std::string(*text), {}};
  return {std::string(key.fallback), std::move(problem)};
}

WriteResult Settings::set(const SettingKey& key, std::string_view value) {
  return change(key.file, [&](SettingsEdit& edit) { edit.set(key, value); });
}

WriteResult Settings::change(SettingsFileId id, const std::function<void(SettingsEdit&)>& edit) {
  File& file = files_[index(id)];
  // Must come before the write: an unread file's document is empty, so writing it would wipe the
  // keys on disk.
  if (!file.failure.empty()) return WriteResult::failure(file.failure);
  if (file.path.empty()) return WriteResult::failure("没有可写入设置的程序文件夹");
  IniDocument changed = file.document;
  SettingsEdit editing(changed);
  edit(editing);
  WriteResult written = writeIniFile(file.path, changed);
  if (written) file.document = std::move(changed);
  return written;
}

}  // namespace tolvane
