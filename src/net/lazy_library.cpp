#include "net/lazy_library.h"

#include "platform/dynamic_library.h"

namespace tolvane {

LibrarySymbols::LibrarySymbols(std::string soname) : soname_(std::move(soname)) {
  // An empty name would hand back the program itself.
  if (soname_.empty()) {
    openError_ = "没有程序库的名称";
    return;
  }
  // Never closed: the library's functions stay in use until the program ends.
  handle_ = platform::openLibrary(soname_, openError_);
}

void* LibrarySymbols::find(const char* name) {
  if (handle_ == nullptr) return nullptr;
  void* address = platform::libraryFunction(handle_, name);
  if (address == nullptr && missingFunction_.empty()) missingFunction_ = name;
  return address;
}

std::optional<std::string> LibrarySymbols::failure(std::string_view purpose) const {
  if (handle_ == nullptr)
    return "对不起，无法载入程序库 " + soname_ + "，不能" + std::string(purpose) + "！（" +
           openError_ + "）";
  if (!missingFunction_.empty())
    return "对不起，程序库 " + soname_ + " 缺少函数 " + missingFunction_ + "，不能" +
           std::string(purpose) + "！";
  return std::nullopt;
}

}  // namespace tolvane
