/*
 * Wraps the system's file calls, turning their errno into an IoError that names the path. Writing,
 * flushing, renaming and the like go through PassSeam first, which shares one process-wide seam
 * under a lock. ReplaceFile builds on File: it fills a temporary neighbour, flushes it, closes it
 * and renames it over the target. ReplaceFileLater hands the same work to SaveWorker, whose thread
 * takes jobs from a queue and reports each result through a PendingSave that callers can poll,
 * wait for or check.
 */
#include "base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "base/format.h"
#include "base/global.h"
#include "base/text.h"

namespace Tessaroc {
namespace {

// The mutex is held while the seam runs, so a seam must neither call SetFileSeam nor make a change
// that passes the seam itself: it would wait for its own lock.
struct SeamSlot {
  std::mutex mutex;
  FileSeam seam;
};

// The error comes in by value, because building the message may overwrite errno.
[[noreturn]] void Fail(std::string_view verb, const std::string& path, int error) {
  throw IoError(Format("cannot {0} {1}: {2}", verb, path, std::generic_category().message(error)));
}

// Returns only if the operation may go on. The NUL check comes first and holds even when no seam
// is set.
void PassSeam(FileOperation operation, std::string_view verb, const std::string& path) {
  // The system would stop reading at the NUL, and work on another file.
  if (path.find('\0') != path.npos) Fail(verb, path, EINVAL);
  SeamSlot& slot = Global<SeamSlot>();
  const std::lock_guard lock(slot.mutex);
  if (const int error = slot.seam ? slot.seam(operation, path) : 0) Fail(verb, path, error);
}

int OpenFlags(File::Mode mode) {
  switch (mode) {
    case File::Mode::Truncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::Append:
      return O_WRONLY | O_CREAT | O_APPEND;
    case File::Mode::Update:
      return O_RDWR | O_CREAT;
    case File::Mode::Create:
      return O_WRONLY | O_CREAT | O_EXCL;
    default:
      return O_RDONLY;
  }
}

// Follows links, and gives nothing for whatever reason stat fails, not just for a missing path.
std::optional<struct stat> Status(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

template <class Buffer>
Buffer ReadWhole(const std::string& path) {
  File file(path, File::Mode::Read);
  // A folder can be opened for reading, so it is turned away here, before its size is used for the
  // buffer.
  if (FolderExists(path)) Fail("read", path, EISDIR);
  Buffer content(file.Size(), 0);
  // Shrinks the buffer if the file became shorter after it was measured. Bytes added since then
  // are not read.
  content.resize(file.Read({reinterpret_cast<uint8_t*>(content.data()), content.size()}));
  return content;
}

}  // namespace

File::File(std::string path, Mode mode, unsigned permissions) : m_path(std::move(path)) {
  // Asked before the open, since opening alone may already create or empty the file. Reading
  // changes nothing and skips the seam.
  if (mode != Mode::Read) PassSeam(FileOperation::Open, "open", m_path);
  m_descriptor = ::open(m_path.c_str(), OpenFlags(mode) | O_CLOEXEC, static_cast<mode_t>(permissions));
  if (m_descriptor < 0) Fail("open", m_path, errno);
}

// The source is left with -1, which its destructor and Close take as nothing to close.
File::File(File&& other) noexcept
    : m_path(std::move(other.m_path)), m_descriptor(std::exchange(other.m_descriptor, -1)) {}

// Takes its argument by value, so the file held until now ends up in `other` and is closed when
// that is destroyed.
File& File::operator=(File other) noexcept {
  std::swap(m_path, other.m_path);
  std::swap(m_descriptor, other.m_descriptor);
  return *this;
}

File::~File() {
  if (m_descriptor >= 0) ::close(m_descriptor);
}

size_t File::Read(std::span<uint8_t> buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    // A read may deliver less than asked without being at the end. With a buffer of 10 and a first
    // read of 4, the next asks for 6 at index 4. Only a count of 0 means the end; a read
    // interrupted by a signal is repeated.
    const ssize_t count = TEMP_FAILURE_RETRY(::read(m_descriptor, &buffer[filled], buffer.size() - filled));
    if (count < 0) Fail("read", m_path, errno);
    if (count == 0) break;
    filled += count;
  }
  return filled;
}

void File::Write(ByteView bytes) {
  // Asked once for each call, however many system writes follow, and also when there are no bytes.
  PassSeam(FileOperation::Write, "write", m_path);
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(m_descriptor, bytes.data(), bytes.size()));
    if (count < 0) Fail("write", m_path, errno);
    // The system may take only part: if 4 of 10 bytes are written, the loop goes on with the other
    // 6.
    bytes = bytes.subspan(count);
  }
}

void File::Seek(uint64_t offset) {
  if (::lseek(m_descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) Fail("seek in", m_path, errno);
}

uint64_t File::Size() const {
  struct stat status {};
  if (::fstat(m_descriptor, &status) != 0) Fail("measure", m_path, errno);
  return status.st_size;
}

void File::Sync() {
  PassSeam(FileOperation::Sync, "flush", m_path);
  if (::fsync(m_descriptor) != 0) Fail("flush", m_path, errno);
}

void File::Close() {
  if (m_descriptor < 0) return;
  PassSeam(FileOperation::Close, "close", m_path);
  // The descriptor is given up before the result is known, so that the destructor cannot close the
  // same number again, which another thread may have been given by then. If the seam refuses
  // above, the descriptor stays and the destructor closes it.
  if (::close(std::exchange(m_descriptor, -1)) != 0) Fail("close", m_path, errno);
}

bool FileExists(const std::string& path) { return FileSize(path).has_value(); }

bool FolderExists(const std::string& path) {
  const auto status = Status(path);
  return status && S_ISDIR(status->st_mode);
}

// Only regular files have a size here; a folder, a device or a pipe gives nothing, so FileExists
// denies them too.
std::optional<uint64_t> FileSize(const std::string& path) {
  const auto status = Status(path);
  if (!status || !S_ISREG(status->st_mode)) return std::nullopt;
  return status->st_size;
}

Bytes ReadFile(const std::string& path) { return ReadWhole<Bytes>(path); }
std::string ReadTextFile(const std::string& path) { return ReadWhole<std::string>(path); }

void ReplaceFile(const std::string& path, ByteView content) {
  // A fixed name, so that the next save takes over what a killed one left behind.
  const std::string temporary = path + std::string(kReplacingSuffix);
  // Opened outside the try: if this fails, there is nothing to clean up. The temporary lies in the
  // target's folder because a rename cannot cross file systems.
  File file(temporary, File::Mode::Truncate);
  try {
    file.Write(content);
    // Must come before the rename. Otherwise a crash could leave the target's name on content that
    // never reached the disk.
    file.Sync();
    file.Close();
    RenameFile(temporary, path);
  } catch (const IoError&) {
    ::unlink(temporary.c_str());
    throw;
  }
}

void ReplaceFile(const std::string& path, std::string_view content) { ReplaceFile(path, AsBytes(content)); }

bool PendingSave::Done() const {
  const std::lock_guard lock(m_mutex);
  return m_done;
}

void PendingSave::Wait() const {
  std::unique_lock lock(m_mutex);
  // The condition is tested before sleeping, so a save that ended earlier returns at once, and a
  // spurious wake-up goes back to sleep.
  m_finished.wait(lock, [this] { return m_done; });
}

// Returns quietly while the save is still running, so its silence means success only after Wait,
// or once Done says true.
void PendingSave::Check() const {
  const std::lock_guard lock(m_mutex);
  if (m_failure) throw IoError(*m_failure);
}

// Both fields change under one lock, so whoever sees the save done also sees its failure. The
// job's own pointer keeps the object alive through the notification.
void PendingSave::Finish(std::optional<std::string> failure) {
  {
    const std::lock_guard lock(m_mutex);
    m_done = true;
    m_failure = std::move(failure);
  }
  m_finished.notify_all();
}

/// The one thread that ReplaceFileLater saves on. It starts with the first save.
class SaveWorker {
 public:
  SaveWorker() { Global<SeamSlot>(); }  // Made first, so destroyed after the last save that passes it.

  ~SaveWorker() {
    {
      // Set under the lock, so that Run cannot miss it between testing its condition and falling
      // asleep.
      const std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
  }

  std::shared_ptr<const PendingSave> Push(std::string path, Bytes content, std::shared_ptr<SaveBarrier> barrier,
                                          SaveBarrier::OnFailure onFailure, bool flushFirst) {
    Job job{std::shared_ptr<PendingSave>(new PendingSave(std::move(path))), std::move(content), std::move(barrier),
            onFailure, flushFirst};
    // Copied out now, since the job is moved into the queue below.
    const std::shared_ptr<const PendingSave> save = job.save;
    {
      std::unique_lock lock(m_mutex);
      if (m_stopping && !m_running) {  // The queue is empty for good: save here, one at a time, in the order asked.
        Save(job);
        return save;
      }
      m_queue.push_back(std::move(job));
      if (!m_thread.joinable()) {
        // Set under the same lock as the push, so no job is ever queued while m_running is false.
        m_running = true;
        m_thread = std::thread([this] { Run(); });
      }
    }
    m_wake.notify_one();
    return save;
  }

 private:
  struct Job {
    std::shared_ptr<PendingSave> save;
    Bytes content;
    std::shared_ptr<SaveBarrier> barrier;
    SaveBarrier::OnFailure onFailure;
    bool flushFirst;
  };

  void Run() {
    for (;;) {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_queue.empty()) {  // Stopping, with every save done.
        m_running = false;
        return;
      }
      Job job = std::move(m_queue.front());
      m_queue.pop_front();
      // Released before the disk is touched, so that Push does not wait for a save in progress.
      lock.unlock();
      Save(job);
    }
  }

  // Runs one job and ends its PendingSave. With saves A, B and C on one barrier, a failure of A
  // under OnFailure::Close makes B and C end failed unwritten. Both name A's error, because a
  // refused save returns before it could change the barrier.
  static void Save(const Job& job) {
    PendingSave& save = *job.save;
    std::optional<std::string>* const closed = job.barrier ? &job.barrier->m_failure : nullptr;
    if (closed && *closed) {
      return save.Finish(Format("did not save {0}, since an earlier save failed: {1}", save.Path(), **closed));
    }
    std::optional<std::string> failure;
    try {
      // Inside the try, so that a failed flush skips the replacement and counts as a failure of
      // the save, closing the barrier like any other.
      if (job.flushFirst) FlushFileSystem(std::filesystem::path(save.Path()).parent_path());
      ReplaceFile(save.Path(), job.content);
    } catch (const IoError& error) {
      failure = error.what();
      if (closed && job.onFailure == SaveBarrier::OnFailure::Close) *closed = failure;
    }
    save.Finish(std::move(failure));
  }

  std::mutex m_mutex;  // Guards m_queue, m_stopping, m_running and the start of m_thread.
  std::condition_variable m_wake;
  std::deque<Job> m_queue;
  bool m_stopping = false;
  bool m_running = false;  // Until Run returns: a save asked while it runs joins the queue, even when stopping.
  std::thread m_thread;
};

std::shared_ptr<const PendingSave> ReplaceFileLater(std::string path, Bytes content,
                                                    std::shared_ptr<SaveBarrier> barrier,
                                                    SaveBarrier::OnFailure onFailure, bool flushFirst) {
  return Global<SaveWorker>().Push(std::move(path), std::move(content), std::move(barrier), onFailure, flushFirst);
}

void FlushFileSystem(const std::string& folder) {
  constexpr std::string_view kVerb = "flush the file system of";
  PassSeam(FileOperation::Sync, kVerb, folder);
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) Fail(kVerb, folder, errno);
  const int flushed = ::syncfs(descriptor);
  // Kept before the close, which may overwrite errno.
  const int error = errno;
  ::close(descriptor);
  if (flushed != 0) Fail(kVerb, folder, error);
}

void WriteNewFile(const std::string& path, ByteView content, unsigned permissions) {
  // Stays outside the try. When something already exists at the path, the open fails, and the
  // cleanup below would otherwise remove a file that this call did not create.
  File file(path, File::Mode::Create, permissions);
  try {
    file.Write(content);
    file.Sync();
    file.Close();
  } catch (const IoError&) {
    ::unlink(path.c_str());
    throw;
  }
}

// The seam and the error get the target, not the source, so a failed ReplaceFile names the file
// that the caller asked for at this step.
void RenameFile(const std::string& from, const std::string& to) {
  PassSeam(FileOperation::Rename, "replace", to);
  if (::rename(from.c_str(), to.c_str()) != 0) Fail("replace", to, errno);
}

void RemoveFile(const std::string& path) {
  PassSeam(FileOperation::Remove, "remove", path);
  // Takes empty folders as well as files, which RemoveFolder relies on for its last step.
  if (::remove(path.c_str()) != 0 && errno != ENOENT) Fail("remove", path, errno);
}

void MakeWritable(const std::string& path) {
  const auto status = Status(path);
  // A missing or already writable file needs no change, so the seam is not asked. Otherwise only
  // the owner's bit is added: 0444 becomes 0644.
  if (!status || (status->st_mode & S_IWUSR)) return;
  PassSeam(FileOperation::Write, "unprotect", path);
  if (::chmod(path.c_str(), status->st_mode | S_IWUSR) != 0) Fail("unprotect", path, errno);
}

void RemoveFolder(const std::string& path) {
  std::error_code error;
  // Looks at the path itself, not at what a link points to. A link to a folder is therefore
  // removed as a link, and the folder behind it keeps its content.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
    // Listed in full before anything is removed, so that the removals do not disturb the
    // iteration.
    const std::vector<std::filesystem::path> entries(std::filesystem::directory_iterator(path, error), {});
    if (error) Fail("list", path, error.value());
    for (const std::filesystem::path& entry : entries) RemoveFolder(entry);
  }
  // Last, because a folder must be empty to be removed.
  RemoveFile(path);
}

void MakeFolders(const std::string& path) {
  if (path.empty() || FolderExists(path)) return;
  // Asked once with the full path, even when several levels are about to be made.
  PassSeam(FileOperation::MakeFolder, "make the folder", path);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) Fail("make the folder", path, error.value());
}

// "a/b/c.txt" gives "a/b", while "c.txt" and "/c.txt" both give an empty text.
std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == path.npos ? std::string() : std::string(path.substr(0, slash));
}

// Judges the text alone: "a/../b" is refused although it would end up inside, and "a..b" passes.
bool StaysInsideFolder(std::string_view name) {
  // Asked of every entry of a manifest, so it allocates nothing.
  return name.find('\0') == name.npos && EveryPiece(name, '/', [](std::string_view piece) { return piece != ".."; });
}

// An empty seam lets every operation pass. The lock waits for a call in progress, so the former
// seam is not running once this returns.
void SetFileSeam(FileSeam seam) {
  SeamSlot& slot = Global<SeamSlot>();
  const std::lock_guard lock(slot.mutex);
  slot.seam = std::move(seam);
}

}  // namespace Tessaroc
