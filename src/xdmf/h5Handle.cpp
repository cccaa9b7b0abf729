/*
 * Transfers and closes HDF5 identifiers. A negative identifier means nothing is owned.
 */
#include "xdmf/h5Handle.h"

namespace kelva {

h5Handle& h5Handle::operator=(h5Handle&& other) noexcept {
    // Without this check a self-move would close the identifier and then keep it.
    if (this != &other) {
        reset();
        m_id = other.m_id;
        m_close = other.m_close;
        other.m_id = H5I_INVALID_HID;
    }
    return *this;
}

bool h5Handle::reset() {
    if (m_id < 0) return true;
    const herr_t status = m_close(m_id);
    // Marked invalid even when closing fails, so neither a later reset nor the destructor retries
    // the close.
    m_id = H5I_INVALID_HID;
    return status >= 0;
}

}  // namespace kelva
