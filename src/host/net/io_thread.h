#pragma once

#include <boost/asio/io_context.hpp>
#include <memory>

namespace Host::Detail {

/// The context of the one thread that runs the sockets, started on first use and joined at shutdown. A socket's handle
/// shares it, so the handle may outlive the application; a pending operation must not, or neither would ever end.
std::shared_ptr<boost::asio::io_context> IoContext();

/// Makes the thread's stop at shutdown wait while the returned token lives, by 5 s of real time at most, so that what a
/// socket's owner has left to do, such as a closing handshake, can end. For a thread that has not stopped; any thread.
std::shared_ptr<void> DelayStop();

}  // namespace Host::Detail
