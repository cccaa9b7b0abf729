// Owns one identifier of the HDF5 C library (file, group, dataset, dataspace,
// property list) and closes it with the matching close function, so that no
// path out of a writer leaves an object open.
#pragma once

#include <hdf5.h>

namespace kelva {

class h5Handle {
public:
    using closer = herr_t (*)(hid_t);

    h5Handle() = default;
    h5Handle(hid_t id, closer close) : m_id(id), m_close(close) {}
    ~h5Handle() { reset(); }
    h5Handle(h5Handle&& other) noexcept : m_id(other.m_id), m_close(other.m_close) { other.m_id = H5I_INVALID_HID; }
    h5Handle& operator=(h5Handle&& other) noexcept;
    h5Handle(const h5Handle&) = delete;
    h5Handle& operator=(const h5Handle&) = delete;

    hid_t id() const { return m_id; }
    // False when the call that made it failed.
    bool valid() const { return m_id >= 0; }
    // Closes now; false when the library reports a failure (for a file: data that could not be written).
    bool reset();
    // Forgets the identifier without closing it: for objects of a file the
    // library failed on, which it must not be asked to close again.
    void release() { m_id = H5I_INVALID_HID; }

private:
    hid_t m_id = H5I_INVALID_HID;
    closer m_close = nullptr;
};

}  // namespace kelva
