#pragma once

// Marks on stored fields, for an editor to read. They do nothing at run time.

namespace Framework::Utils {

/// A field that an editor shows but does not let anyone change: `DisplayOnly<int> m_count;`.
template <class T>
using DisplayOnly = T;

}  // namespace Framework::Utils
