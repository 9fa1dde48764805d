// Errors of the graphics layer: resources the system would not give, images
// that cannot be read, and operations an image does not allow.
#pragma once

#include "platform/core/Exceptions.h"

namespace plat {

// "Out of system resources": a DC, bitmap, brush, icon or similar refused.
QV_DECLARE_EXCEPTION(EOutOfResources, Exception);
// An image whose data cannot be read ("Bitmap image is not valid", ...).
QV_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
// An operation the image does not allow ("Cannot change the size of an icon").
QV_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
// libjpeg refused the data or the parameters.
QV_DECLARE_EXCEPTION(EJPEG, EInvalidGraphic);

// Raises EOutOfResources when `ok` is false; returns the value otherwise.
template <class T>
T CheckResource(T value) {
  if (!value) throw EOutOfResources("Out of system resources");
  return value;
}

}  // namespace plat
