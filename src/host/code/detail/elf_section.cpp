#include "host/code/detail/elf_section.h"

#include <elf.h>

#include <cstring>

namespace Host::Detail {
namespace {

using Tessaroc::ByteView;

/// The `size` bytes at `offset`, or nothing when they do not all lie in the image.
std::optional<ByteView> BytesAt(ByteView image, uint64_t offset, uint64_t size) {
  if (offset > image.size() || size > image.size() - offset) return std::nullopt;
  return image.subspan(offset, size);
}

template <class T>
T Read(ByteView bytes) {
  T record;
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

}  // namespace

std::optional<ByteView> FindElfSection(ByteView image, std::string_view name) {
  if (image.size() < sizeof(Elf64_Ehdr)) return std::nullopt;
  const auto header = Read<Elf64_Ehdr>(image);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return std::nullopt;
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum) return std::nullopt;
  const auto table = BytesAt(image, header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr));
  if (!table) return std::nullopt;
  const auto section = [&](size_t index) { return Read<Elf64_Shdr>(table->subspan(index * sizeof(Elf64_Shdr))); };

  const Elf64_Shdr names = section(header.e_shstrndx);
  const auto nameBytes = BytesAt(image, names.sh_offset, names.sh_size);
  if (!nameBytes) return std::nullopt;
  const std::string_view nameTable = Tessaroc::AsText(*nameBytes);
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr each = section(i);
    if (each.sh_name >= nameTable.size() || each.sh_type == SHT_NOBITS) continue;
    const std::string_view rest = nameTable.substr(each.sh_name);
    if (rest.substr(0, rest.find('\0')) == name) return BytesAt(image, each.sh_offset, each.sh_size);
  }
  return std::nullopt;
}

}  // namespace Host::Detail
