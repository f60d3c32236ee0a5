/*
 * Writes and reads back the shared header: the magic, then a U32 format and a U64 key, in the same
 * order on both sides.
 */
#include "engine/core/BakedHeader.h"

#include "engine/core/ByteWriter.h"
#include "engine/core/Files.h"

namespace Korvan::Engine {

std::string BakedHeader::StartBytes(std::string_view magic, std::uint32_t format, std::uint64_t key) {
    std::string bytes(magic);
    ByteWriter out(bytes);
    out.U32(format);
    out.U64(key);
    return bytes;
}

bool BakedHeader::Open(const std::filesystem::path& file, std::string_view magic, std::string_view notThisKind,
                     std::string& error) {
    const Files::ReadStatus status = Files::ReadAll(file, bytes_, error);
    if (status == Files::ReadStatus::Missing) error = "no such file";
    if (status != Files::ReadStatus::Ok) return false;
    // The reader looks into bytes_, so it is rebuilt after the read has filled them.
    in_ = ByteReader(bytes_);
    // A file shorter than the magic gives an empty view and is refused as another kind.
    if (in_.Take(magic.size()) != magic) {
        error = std::string(notThisKind);
        return false;
    }
    format_ = in_.U32();
    key_ = in_.U64();
    return true;
}

}
