// The device half of CStaticMesh: its buffers and draw calls. A mesh without
// buffers (not read, refused, or read with no device) draws nothing.
#include <cstring>

#include "render/device.h"
#include "render/staticmesh.h"

namespace {

// Copies the bytes into a locked buffer; false when the lock is refused.
template <class Buffer>
bool fill(Buffer* buffer, const std::vector<unsigned char>& bytes) {
  void* data = nullptr;
  if (FAILED(buffer->Lock(0, 0, &data, 0)) || !data) return false;
  std::memcpy(data, bytes.data(), bytes.size());
  buffer->Unlock();
  return true;
}

}  // namespace

bool CStaticMesh::read(CDataProvider& source, DWORD usage, D3DPOOL pool) {
  if (!readdata(source)) return false;
  LPDIRECT3DDEVICE9 device = getdevice();
  // The data builder and the tests read meshes without a device.
  if (!device) return true;
  // Buffers made before a failure stay with the mesh; release frees them.
  if (FAILED(device->CreateVertexBuffer(static_cast<UINT>(vertexdata.size()), usage, vertexformat, pool,
                                        &vertexbuffer, nullptr))) {
    vertexbuffer = nullptr;
    error = "the device made no vertex buffer";
    return false;
  }
  if (!fill(vertexbuffer, vertexdata)) {
    error = "the vertex buffer could not be locked";
    return false;
  }
  D3DFORMAT format = indexsize() == 2 ? D3DFMT_INDEX16 : D3DFMT_INDEX32;
  if (FAILED(device->CreateIndexBuffer(static_cast<UINT>(indexdata.size()), usage, format, pool, &indexbuffer,
                                       nullptr))) {
    indexbuffer = nullptr;
    error = "the device made no index buffer";
    return false;
  }
  if (!fill(indexbuffer, indexdata)) {
    error = "the index buffer could not be locked";
    return false;
  }
  return true;
}

void CStaticMesh::release() {
  if (vertexbuffer) vertexbuffer->Release();
  if (indexbuffer) indexbuffer->Release();
  vertexbuffer = nullptr;
  indexbuffer = nullptr;
  vertexformat = 0;
  std::fill(std::begin(header), std::end(header), 0u);
  groups.clear();
  palettes.clear();
  vertexdata.clear();
  indexdata.clear();
}

void CStaticMesh::drawrange(bool bindstream, uint32_t start, uint32_t triangles) {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device || !vertexbuffer || !indexbuffer || triangles == 0) return;
  if (bindstream) device->SetStreamSource(0, vertexbuffer, 0, vertexsize());
  device->SetFVF(vertexformat);
  device->SetIndices(indexbuffer);
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexcount(), start, triangles);
}

void CStaticMesh::draw() { drawrange(true, 0, drawabletriangles()); }
void CStaticMesh::drawnostream() { drawrange(false, 0, drawabletriangles()); }

void CStaticMesh::drawtriangles(uint32_t n) {
  drawrange(true, 0, n < drawabletriangles() ? n : drawabletriangles());
}

void CStaticMesh::drawgroup(size_t group) {
  if (group < groups.size()) drawrange(true, groups[group].first, groups[group].count / 3);
}

void CStaticMesh::drawgroupnostream(size_t group) {
  if (group < groups.size()) drawrange(false, groups[group].first, groups[group].count / 3);
}
