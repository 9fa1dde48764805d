// The plain change or click notification: a handler told which object sent it.
#pragma once

#include <functional>

namespace plat {

class TPersistent;

using TNotifyEvent = std::function<void(TPersistent* sender)>;

}  // namespace plat
