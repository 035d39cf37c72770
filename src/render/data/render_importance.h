/*
 * Ranks decals for culling, which relies on this ascending order.
 */
#pragma once

#include <boost/describe/enum.hpp>

namespace Tessaroc::Rendering {

BOOST_DEFINE_ENUM_CLASS(RenderImportance, NotImportant, Default, Important)

}  // namespace Tessaroc::Rendering
