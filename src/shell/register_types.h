#pragma once

namespace Framework {

/// Lets files name the components and data assets of the shell and of the libraries below it.
void RegisterTypes();

}  // namespace Framework
