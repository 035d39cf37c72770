#pragma once

#include <boost/asio/io_context.hpp>
#include <memory>

namespace Host::Detail {

/// The context of the one thread that runs the sockets, started on first use and joined at shutdown. A socket's handle
/// shares it, so the handle may outlive the application; a pending operation must not, or neither would ever end.
std::shared_ptr<boost::asio::io_context> IoContext();

}  // namespace Host::Detail
