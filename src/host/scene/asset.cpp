/*
 * Serves file content as a view, valid only while the asset lives.
 */
#include "host/scene/asset.h"

#include "base/utf8.h"

namespace Host {

std::string_view FileAsset::Text() const { return Tessaroc::Utf8::WithoutByteOrderMark(Tessaroc::AsText(m_bytes)); }

}  // namespace Host
