// -xdmf: every cable at every output time in one pair of files,
// <resultFolder>/VTK/cables.h5 (the values, as doubles) and cables.xmf (their
// XDMF description), which ParaView plays at the real times and Python reads
// directly. The output times are chosen as for -vtk.
#pragma once

namespace kelva {

class folderContext;

void xdmfCommand(folderContext& context);

}  // namespace kelva
