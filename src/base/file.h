#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"

// Every change to the disk goes through this header, and so through the file seam. Failures throw IoError, naming the
// path. Usable from any thread.
namespace Tessaroc {

/// An open file, closed on destruction.
class File {
 public:
  enum class Mode {
    Read,
    Truncate,  ///< Writes a new or emptied file.
    Append,    ///< Writes at the end of a new or existing file.
    Update,    ///< Reads and writes a new or existing file, from its start.
    Create,    ///< Writes a new file where nothing is, not even a link, a device or a pipe.
  };

  /// A new file gets `permissions`, less the umask.
  File(std::string path, Mode mode, unsigned permissions = 0666);
  File(File&& other) noexcept;
  File& operator=(File other) noexcept;
  ~File();

  /// Fills `buffer` unless the file ends first; returns the number of bytes read.
  size_t Read(std::span<uint8_t> buffer);
  void Write(ByteView bytes);
  void Seek(uint64_t offset);
  uint64_t Size() const;

  /// Returns once the content is on the disk.
  void Sync();

  /// Unlike the destructor, reports a write that failed late.
  void Close();

 private:
  std::string m_path;
  int m_descriptor = -1;
};

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::optional<uint64_t> FileSize(const std::string& path);
Bytes ReadFile(const std::string& path);
std::string ReadTextFile(const std::string& path);

/// Saves `content` so that, whatever fails and wherever the process dies, `path` holds the old or the new content,
/// whole. The folder must exist. One writer for each path at a time. It writes through `path + kReplacingSuffix`.
inline constexpr std::string_view kReplacingSuffix = ".saving";
void ReplaceFile(const std::string& path, ByteView content);
void ReplaceFile(const std::string& path, std::string_view content);

/// A save that ReplaceFileLater queued. Any thread may ask it.
class PendingSave {
 public:
  /// Whether the save has ended, well or not.
  bool Done() const;
  /// Waits for the end of the save.
  void Wait() const;
  /// Once done: throws an IoError with the failed save's text. The save thread keeps only the text, so that no
  /// exception object is shared between threads.
  void Check() const;
  const std::string& Path() const { return m_path; }

 private:
  friend class SaveWorker;
  explicit PendingSave(std::string path) : m_path(std::move(path)) {}
  void Finish(std::optional<std::string> failure);

  const std::string m_path;
  mutable std::mutex m_mutex;  // Guards m_done and m_failure.
  mutable std::condition_variable m_finished;
  bool m_done = false;
  std::optional<std::string> m_failure;
};

/// Ties saves together that stand or fall as one, such as records that name each other's content. Once one of them
/// fails, each that was asked after it ends failed too, without touching the disk, so that no later record can count
/// on what the failed save should have put there.
class SaveBarrier {
 public:
  /// What the failure of a save does to its barrier. A save that no later one counts on, such as a whole record
  /// that a later save of the same path replaces, may leave it open.
  enum class OnFailure { Close, LeaveOpen };

 private:
  friend class SaveWorker;
  std::optional<std::string> m_failure;  // What closed it. Only the save thread touches it.
};

/// Saves as ReplaceFile does, on the process's one save thread, so that the caller never waits for the disk. Saves run
/// in the order in which they were asked, so a later save of a path is never overtaken by an earlier one. A save whose
/// barrier an earlier save closed ends failed, naming that save's failure. The thread is joined, once it has done
/// every save, when the globals are destroyed. With `flushFirst`, the save first flushes the file system that holds
/// its folder (FlushFileSystem), so that a record lands only after the files that it names; its failure is the save's.
std::shared_ptr<const PendingSave> ReplaceFileLater(std::string path, Bytes content,
                                                    std::shared_ptr<SaveBarrier> barrier = nullptr,
                                                    SaveBarrier::OnFailure onFailure = SaveBarrier::OnFailure::Close,
                                                    bool flushFirst = false);

/// Writes to the disk whatever the file system that holds `folder` still keeps in memory, of every file: one call in
/// place of a flush of each file written. Throws IoError, such as for a full disk found only now.
void FlushFileSystem(const std::string& folder);

/// Creates `path` with `content` in one step, where nothing is: see File::Mode::Create. A file that it created but
/// could not fill is removed again.
void WriteNewFile(const std::string& path, ByteView content, unsigned permissions = 0666);

/// Moves a file or folder in one step, over any file at `to`.
void RenameFile(const std::string& from, const std::string& to);

/// A missing file is no failure.
void RemoveFile(const std::string& path);

/// Lets the owner write a file that was read-only.
void MakeWritable(const std::string& path);

/// Removes a folder with all that it holds, following no link. A missing folder is no failure.
void RemoveFolder(const std::string& path);

/// Makes a folder and those above it.
void MakeFolders(const std::string& path);

/// What precedes the last slash; empty without one.
std::string FolderOf(std::string_view path);

/// Whether `folder + "/" + name` is sure to lie inside `folder`: the name holds no NUL and no ".." segment.
bool StaysInsideFolder(std::string_view name);

enum class FileOperation { Open, Write, Sync, Close, Rename, Remove, MakeFolder };

/// Is asked before each operation that changes the disk, one call at a time. Returns 0 to let the operation go on, or
/// the errno with which it fails.
using FileSeam = std::function<int(FileOperation, const std::string& path)>;
void SetFileSeam(FileSeam seam);

}  // namespace Tessaroc
