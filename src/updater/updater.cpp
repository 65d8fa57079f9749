#include "updater/updater.h"

#include <thread>

#include "files/ini_store.h"
#include "files/text_file.h"
#include "net/signature_check.h"
#include "net/site_settings.h"

namespace tolvane {
namespace fs = std::filesystem;
namespace {

void removeFile(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
}

fs::path withSuffix(fs::path path, std::string_view suffix) {
  path += std::string(suffix);
  return path;
}

UpdaterResult outcome(UpdaterOutcome ending, std::string message) {
  UpdaterResult result;
  result.ending = ending;
  if (ending == UpdaterOutcome::Swapped || ending == UpdaterOutcome::NothingToDo) {
    result.outcome = Outcome::ok();
    result.outcome.message = std::move(message);
  } else {
    result.outcome = Outcome::refusal(std::move(message));
  }
  return result;
}

}  // namespace

UpdaterResult runUpdater(const ProgramFolder& folder, const UpdaterOptions& options) {
  const fs::path program =
      folder.root() / (options.executableName + std::string(kExecutableSuffix));
  const fs::path newProgram = folder.newProgramFile(options.executableName);
  const fs::path signature = signatureFileOf(newProgram);
  const auto startAgain = [&] {
    std::error_code error;
    if (options.launch && fs::exists(program, error)) options.launch(program);
  };

  // The program being replaced must be gone first: a running program's file
  // may be swapped on this system, but the user would go on with the old one.
  const auto deadline = std::chrono::steady_clock::now() + options.waitLimit;
  while (options.mainProgramRunning && options.mainProgramRunning()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return outcome(UpdaterOutcome::MainProgramStillRunning,
                     "the program did not end; nothing was changed");
    std::this_thread::sleep_for(options.pollInterval);
  }

  std::error_code error;
  if (!fs::exists(newProgram, error)) {
    startAgain();
    return outcome(UpdaterOutcome::NothingToDo, "no new program is waiting");
  }

  // A program that cannot be checked is treated like one that failed.
  if (Outcome unavailable = signatureCheckUnavailable(); unavailable.refused) {
    removeFile(newProgram);
    removeFile(signature);
    startAgain();
    return outcome(UpdaterOutcome::NotVerified, std::move(unavailable.message));
  }

  // The bytes checked are the bytes written: the file is read once.
  const std::optional<std::string> bytes = readFileBytes(newProgram);
  const std::optional<std::string> key =
      publisherKeyFromText(Settings::read(folder).stored(settings::kPublisherKey));
  const std::optional<std::string> signatureBytes = readFileBytes(signature);
  const std::optional<std::string> sig =
      signatureBytes ? signatureFromFile(*signatureBytes) : std::nullopt;
  if (!bytes || !key || !sig || !verifyEd25519(*key, *bytes, *sig)) {
    removeFile(newProgram);
    removeFile(signature);
    startAgain();
    return outcome(UpdaterOutcome::NotVerified,
                   "the new program failed the publisher's signature check and was deleted");
  }

  const fs::path staged = withSuffix(program, ".new");
  const fs::path kept = withSuffix(program, ".old");
  removeFile(staged);
  removeFile(kept);
  if (!writeFileBytesAtomically(staged, *bytes)) {
    removeFile(staged);
    startAgain();
    return outcome(UpdaterOutcome::SwapFailed, "cannot write the new program");
  }
  fs::permissions(staged,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace, error);
  // The old program stays under a second name until the new one is in place.
  const bool hadProgram = fs::exists(program, error);
  if (hadProgram) {
    fs::create_hard_link(program, kept, error);
    if (error) fs::copy_file(program, kept, fs::copy_options::overwrite_existing, error);
    if (error) {
      removeFile(staged);
      startAgain();
      return outcome(UpdaterOutcome::SwapFailed, "cannot keep the old program: " + error.message());
    }
  }
  fs::rename(staged, program, error);
  if (error) {
    removeFile(staged);
    removeFile(kept);
    startAgain();
    return outcome(UpdaterOutcome::SwapFailed,
                   "cannot put the new program in place: " + error.message());
  }

  // The report below says more than the launch's own refusal, which is
  // worded for the window's hand-over to this updater.
  if (!options.launch || options.launch(program).refused) {
    if (hadProgram) {
      fs::rename(kept, program, error);
      startAgain();
    }
    return outcome(UpdaterOutcome::StartFailed,
                   "the new program would not start; the old one is back in place");
  }
  removeFile(kept);
  removeFile(newProgram);
  removeFile(signature);
  removeFile(signatureFileOf(folder.updaterFile()));
  return outcome(UpdaterOutcome::Swapped, "the new program is in place and running");
}

}  // namespace tolvane
