/*
 * Defines the language enumeration with Boost.Describe metadata, so that code can list its
 * enumerators and their names at compile time.
 */
#pragma once

#include <boost/describe/enum.hpp>

namespace Tessaroc {

BOOST_DEFINE_ENUM_CLASS(QevLanguage, Arabic, Dutch, English, French, German, Indonesian, Italian, Japanese, Korean,
                        Norwegian, Polish, Portuguese, Russian, SimplifiedChinese, Spanish, Swedish, Thai,
                        TraditionalChinese, Turkish)

}  // namespace Tessaroc
