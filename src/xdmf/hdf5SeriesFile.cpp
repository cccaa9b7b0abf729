#include "xdmf/hdf5SeriesFile.h"

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <numeric>
#include <string>

#include "xdmf/xdmfWriteError.h"

namespace kelva {

namespace {

constexpr hsize_t timesPerChunk = 512;
// Datasets up to this size live in their object header: one write instead of
// a header and a separate data block (object headers hold at most 64 KiB).
constexpr hsize_t compactBytes = 60000;
// The library's metadata cache would grow with the file, and every flush
// walks all of it: a fixed size keeps both memory and the cost of a step
// independent of the number of steps.
constexpr std::size_t metadataCacheBytes = 2 << 20;
// The library keeps every piece of the file that a flush left unused in a
// list in memory for as long as the file is open, one or so per step: closing
// and opening the file again now and then keeps that list short, and the
// memory of a run all but independent of its number of steps.
constexpr int stepsPerOpening = 100;

bool boundCache(hid_t access) {
    H5AC_cache_config_t config{};
    config.version = H5AC__CURR_CACHE_CONFIG_VERSION;
    if (H5Pget_mdc_config(access, &config) < 0) return false;
    config.set_initial_size = true;
    config.initial_size = metadataCacheBytes;
    config.max_size = metadataCacheBytes;
    config.min_size = metadataCacheBytes / 2;
    config.incr_mode = H5C_incr__off;
    config.flash_incr_mode = H5C_flash_incr__off;
    config.decr_mode = H5C_decr__off;
    return H5Pset_mdc_config(access, &config) >= 0;
}

h5Handle fileAccess() {
    h5Handle access(H5Pcreate(H5P_FILE_ACCESS), H5Pclose);
    // The 1.8 format: groups of many steps grow without rewriting their whole
    // name heap, and, unlike the 1.10 superblock, a writer that is killed
    // leaves no open-for-writing mark that would keep readers out. A step's
    // objects are never opened again once written: evicting them from the
    // cache when they are closed keeps the cache small.
    if (access.valid() && (H5Pset_libver_bounds(access.id(), H5F_LIBVER_V18, H5F_LIBVER_V18) < 0 ||
                           !boundCache(access.id()) || H5Pset_evict_on_close(access.id(), true) < 0))
        return h5Handle();
    return access;
}

// Runs work, which calls the library. Failures are reported once, by name,
// instead of as the library's error stack: the library keeps that choice
// per thread, and the file is written on more than one. The stack of a
// failure is emptied once its reason is taken and the objects of the work
// are closed, as a thread that ends does not free what its stack holds.
void quietThisThread() {
    thread_local const bool quiet = H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr) >= 0;
    static_cast<void>(quiet);
}

template <class Work>
void guarded(Work&& work) {
    quietThisThread();
    try {
        work();
    } catch (...) {
        H5Eclear2(H5E_DEFAULT);
        throw;
    }
}

// What the library's error stack of this thread says went wrong: the
// system's own reason when a call of the system failed (a full disk, a
// read-only folder), else the description of the innermost failure without
// the details that follow it.
std::string stackReason() {
    struct found {
        std::string innermost;
        std::string system;
    } f;
    const auto visit = [](unsigned, const H5E_error2_t* e, void* data) -> herr_t {
        auto& out = *static_cast<found*>(data);
        const std::string text = e->desc != nullptr ? e->desc : "";
        if (out.innermost.empty()) out.innermost = text;
        const std::string key = "error message = '";
        const std::size_t at = text.find(key);
        if (out.system.empty() && at != std::string::npos) {
            const std::size_t from = at + key.size();
            out.system = text.substr(from, text.find('\'', from) - from);
        }
        return 0;
    };
    H5Ewalk2(H5E_DEFAULT, H5E_WALK_UPWARD, visit, &f);
    if (!f.system.empty()) return f.system;
    const std::size_t details = f.innermost.find(" = ");
    const std::string reason =
        details == std::string::npos ? f.innermost : f.innermost.substr(0, f.innermost.rfind(':', details));
    return reason.empty() ? "the HDF5 library reported a failure" : reason;
}

}  // namespace

hdf5SeriesFile::hdf5SeriesFile(const std::string& path, const std::string& name)
    : m_path(path), m_name(name.empty() ? path : name) {
    // The library's clean-up at exit closes whatever is still open, and for
    // a file it failed on it reaches into freed memory. Every file of a
    // series is closed by the series itself (or, after a failure, removed).
    // (Without effect once the library is in use, as in a test program.)
    H5dont_atexit();
    guarded([this] { create(); });
}

void hdf5SeriesFile::create() {
    const h5Handle access = fileAccess();
    check(access.valid());
    m_file = h5Handle(H5Fcreate(m_path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, access.id()), H5Fclose);
    check(m_file.valid());
    m_steps = group(m_file.id(), "steps");
    m_polylines = group(m_file.id(), "polylines");
    // Without modification times every object header is smaller and the file
    // the same for the same results.
    m_datasetProperties = h5Handle(H5Pcreate(H5P_DATASET_CREATE), H5Pclose);
    check(m_datasetProperties.valid() && H5Pset_obj_track_times(m_datasetProperties.id(), false) >= 0);
    m_compactProperties = h5Handle(H5Pcopy(m_datasetProperties.id()), H5Pclose);
    check(m_compactProperties.valid() && H5Pset_layout(m_compactProperties.id(), H5D_COMPACT) >= 0);

    const hsize_t none = 0;
    const hsize_t unlimited = H5S_UNLIMITED;
    const h5Handle space(H5Screate_simple(1, &none, &unlimited), H5Sclose);
    const h5Handle chunked(H5Pcopy(m_datasetProperties.id()), H5Pclose);
    check(space.valid() && chunked.valid() && H5Pset_chunk(chunked.id(), 1, &timesPerChunk) >= 0);
    m_times = h5Handle(
        H5Dcreate2(m_file.id(), "times", H5T_IEEE_F64LE, space.id(), H5P_DEFAULT, chunked.id(), H5P_DEFAULT),
        H5Dclose);
    check(m_times.valid() && H5Fflush(m_file.id(), H5F_SCOPE_GLOBAL) >= 0);
}

hdf5SeriesFile::~hdf5SeriesFile() {
    if (!m_failed) return;
    for (h5Handle* h : {&m_times, &m_steps, &m_polylines, &m_file, &m_datasetProperties, &m_compactProperties})
        h->release();
}

void hdf5SeriesFile::fail() const {
    m_failed = true;
    throw xdmfWriteError(m_name, stackReason());
}

h5Handle hdf5SeriesFile::group(hid_t parent, const std::string& name) const {
    h5Handle g(H5Gcreate2(parent, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), H5Gclose);
    check(g.valid());
    return g;
}

void hdf5SeriesFile::writeDataset(hid_t parent, const std::string& name, int rows, int columns, hid_t memoryType,
                                  hid_t fileType, const void* data) const {
    const hsize_t dims[2] = {static_cast<hsize_t>(rows), static_cast<hsize_t>(columns)};
    const h5Handle space(H5Screate_simple(columns > 1 ? 2 : 1, dims, nullptr), H5Sclose);
    check(space.valid());
    const bool compact = dims[0] * dims[1] * H5Tget_size(fileType) <= compactBytes;
    const h5Handle set(H5Dcreate2(parent, name.c_str(), fileType, space.id(), H5P_DEFAULT,
                                  compact ? m_compactProperties.id() : m_datasetProperties.id(), H5P_DEFAULT),
                       H5Dclose);
    check(set.valid() && H5Dwrite(set.id(), memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, data) >= 0);
}

void hdf5SeriesFile::writePolyline(int n) {
    if (!m_polylineSizes.insert(n).second) return;
    std::vector<int> ids(static_cast<std::size_t>(n));
    std::iota(ids.begin(), ids.end(), 0);
    writeDataset(m_polylines.id(), std::to_string(n), 1, n, H5T_NATIVE_INT, H5T_STD_I32LE, ids.data());
}

void hdf5SeriesFile::appendTime(int step, double time) {
    const hsize_t size = static_cast<hsize_t>(step) + 1;
    const hsize_t at = static_cast<hsize_t>(step);
    const hsize_t one = 1;
    check(H5Dset_extent(m_times.id(), &size) >= 0);
    const h5Handle fileSpace(H5Dget_space(m_times.id()), H5Sclose);
    const h5Handle memorySpace(H5Screate_simple(1, &one, nullptr), H5Sclose);
    check(fileSpace.valid() && memorySpace.valid() &&
          H5Sselect_hyperslab(fileSpace.id(), H5S_SELECT_SET, &at, nullptr, &one, nullptr) >= 0 &&
          H5Dwrite(m_times.id(), H5T_NATIVE_DOUBLE, memorySpace.id(), fileSpace.id(), H5P_DEFAULT, &time) >= 0);
}

void hdf5SeriesFile::reopen() {
    bool closed = m_times.reset();
    closed = m_steps.reset() && closed;
    closed = m_polylines.reset() && closed;
    check(m_file.reset() && closed);
    // What the library and the allocator keep for reuse is given back too.
    H5garbage_collect();
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
    const h5Handle access = fileAccess();
    check(access.valid());
    m_file = h5Handle(H5Fopen(m_path.c_str(), H5F_ACC_RDWR, access.id()), H5Fclose);
    check(m_file.valid());
    m_steps = h5Handle(H5Gopen2(m_file.id(), "steps", H5P_DEFAULT), H5Gclose);
    m_polylines = h5Handle(H5Gopen2(m_file.id(), "polylines", H5P_DEFAULT), H5Gclose);
    m_times = h5Handle(H5Dopen2(m_file.id(), "times", H5P_DEFAULT), H5Dclose);
    check(m_steps.valid() && m_polylines.valid() && m_times.valid());
    m_stepsSinceOpen = 0;
}

void hdf5SeriesFile::writeStep(int step, double time, const std::vector<cableFrame>& frames) {
    guarded([&] { append(step, time, frames); });
}

void hdf5SeriesFile::append(int step, double time, const std::vector<cableFrame>& frames) {
    if (m_stepsSinceOpen == stepsPerOpening) reopen();
    ++m_stepsSinceOpen;
    const h5Handle stepGroup = group(m_steps.id(), std::to_string(step));
    for (const cableFrame& f : frames) {
        writePolyline(f.n);
        const h5Handle cableGroup = group(stepGroup.id(), linkName(f.name));
        const std::vector<double>* values[] = {&f.points, &f.tension, &f.strain, &f.velocity, &f.tangent};
        for (std::size_t i = 0; i < fields.size(); ++i)
            writeDataset(cableGroup.id(), fields[i], f.n, isVector(fields[i]) ? 3 : 1, H5T_NATIVE_DOUBLE,
                         H5T_IEEE_F64LE, values[i]->data());
    }
    appendTime(step, time);
    check(H5Fflush(m_file.id(), H5F_SCOPE_GLOBAL) >= 0);
}

void hdf5SeriesFile::close() {
    guarded([this] { closeAll(); });
}

void hdf5SeriesFile::closeAll() {
    bool ok = m_times.reset();
    ok = m_steps.reset() && ok;
    ok = m_polylines.reset() && ok;
    ok = m_datasetProperties.reset() && ok;
    ok = m_compactProperties.reset() && ok;
    check(m_file.reset() && ok);
}

std::string hdf5SeriesFile::linkName(const std::string& cableName) {
    std::string out;
    for (std::size_t i = 0; i < cableName.size(); ++i) {
        const auto ch = static_cast<unsigned char>(cableName[i]);
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '_' || ch == '-' || (ch == '.' && i > 0);
        if (plain) {
            out += static_cast<char>(ch);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
            out += escaped;
        }
    }
    return out;
}

std::string hdf5SeriesFile::datasetPath(const std::string& cableName, const std::string& field, int step) {
    return "/steps/" + std::to_string(step) + "/" + linkName(cableName) + "/" + field;
}

std::string hdf5SeriesFile::polylinePath(int n) { return "/polylines/" + std::to_string(n); }

}  // namespace kelva
