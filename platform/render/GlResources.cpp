/*
 * Creates, fills and deletes the GL objects that the render passes draw with. Create links the
 * programs first, then makes the instance buffer, a lit and a welded mesh per shape, the sprite
 * stream, two shadow maps and the one-texel font, giving up at the first step that reports
 * failure. Names start at zero and are stored as they are made, so the destructor can also clear
 * up a half-finished Create. During a frame only two methods here do work: UploadFont, which
 * refills the font texture when the atlas changes, and BindInstances, which aims a mesh's instance
 * attributes at one batch before it is drawn.
 */
#include "platform/render/GlResources.hpp"

#include "platform/render/FontAtlas.hpp"
#include "platform/render/GlShaders.hpp"
#include "platform/render/MeshGeometry.hpp"
#include "platform/render/RenderFrame.hpp"

namespace Platform {

namespace {

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its last argument as a byte
// offset into that buffer, though its type is a pointer.
const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// A mesh's buffers and vertex layout, with the instance attributes (a matrix
// of four columns and a colour) read from `instanceBuffer`.
GlMesh Upload(const MeshGeometry& geometry, GLuint instanceBuffer) {
  GlMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.vertices().size() * sizeof(MeshVertex)),
               geometry.vertices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(sizeof(Vector3)));
  // The element buffer binding is stored in the VAO, so it has to happen while m.vao is bound; a
  // draw then needs only the VAO to find its indices.
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.indices().size() * sizeof(uint32_t)),
               geometry.indices().data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(geometry.indices().size());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Attributes 2 to 5 hold the matrix columns and 6 the colour; divisor 1 advances them once per
  // instance instead of once per vertex. Their pointers are left unset here: BindInstances must
  // supply them before a draw.
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  return m;
}

// Each link runs only if the one before gave a non-zero program, so a non-zero sprite program at
// the end means all six linked, and no later link runs after a failure to touch its message.
bool LinkPrograms(GlResources& r, std::string& error) {
  const char* each = "#define EACH_OBJECT\n";
  r.lit = GlShaders::Link(GlShaders::kLit, "", error);
  if (r.lit) r.litEach = GlShaders::Link(GlShaders::kLit, each, error);
  if (r.litEach) r.depth = GlShaders::Link(GlShaders::kDepth, "", error);
  if (r.depth) r.depthEach = GlShaders::Link(GlShaders::kDepth, each, error);
  if (r.depthEach) r.sky = GlShaders::Link(GlShaders::kSky, "", error);
  if (r.sky) r.sprite = GlShaders::Link(GlShaders::kSprite, "", error);
  return r.sprite != 0;
}

void MakeSpriteStream(GlResources& r) {
  // The core profile needs a VAO bound for every draw, even one without vertex attributes such as
  // the sky's triangle.
  glGenVertexArrays(1, &r.emptyVao);
  glGenVertexArrays(1, &r.spriteVao);
  glBindVertexArray(r.spriteVao);
  glGenBuffers(1, &r.spriteBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, r.spriteBuffer);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  // Each pointer call records the buffer bound at that moment, so the stream's storage can be
  // reallocated later under the same name without setting the layout again.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, fill)));
  glBindVertexArray(0);
}

// A depth texture compared on lookup (sampler2DShadow, filtered over four
// texels) behind a framebuffer with no colour.
bool MakeShadowMap(GLuint& texture, GLuint& framebuffer, int size, std::string& error) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Both shadow maps come through here with the same size and depth format, which the depth blit
  // from the standing casters' map into the frame's map relies on.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup yields 1 where the reference depth is at most the stored one, meaning lit; linear
  // filtering then blends these results, not the depths.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
#ifdef __EMSCRIPTEN__
  const GLenum noColour = GL_NONE;  // OpenGL ES has only the plural call
  glDrawBuffers(1, &noColour);
#else
  glDrawBuffer(GL_NONE);
#endif
  // Draw and read buffer choices belong to the bound framebuffer, so setting them once here lasts
  // for its lifetime.
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is not complete";
    return false;
  }
  return true;
}

// A one-texel white font stands in until a font is given.
void MakeBlankFont(GlResources& r) {
  const uint8_t white = 255;
  glGenTextures(1, &r.blankTexture);
  glBindTexture(GL_TEXTURE_2D, r.blankTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  // The default minifying filter expects mipmaps; with only level 0 present the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace

bool GlResources::Create(int shadowMapSize, std::string& error) {
  if (!LinkPrograms(*this, error)) return false;
  glGenBuffers(1, &instanceBuffer);
  // The shape's number is the index into both sets, and DrawRange looks meshes up the same way.
  for (int s = 0; s < kMeshShapeCount; ++s) {
    const MeshGeometry geometry = MeshGeometry::Build(static_cast<MeshShape>(s));
    meshes[static_cast<size_t>(s)] = Upload(geometry, instanceBuffer);
    shadowMeshes[static_cast<size_t>(s)] = Upload(geometry.Welded(), instanceBuffer);
  }
  MakeSpriteStream(*this);
  if (!MakeShadowMap(shadowTexture, shadowFramebuffer, shadowMapSize, error)) return false;
  if (!MakeShadowMap(staticShadowTexture, staticShadowFramebuffer, shadowMapSize, error))
    return false;
  MakeBlankFont(*this);
  if (glGetError() != GL_NO_ERROR) {
    error = "setting up the renderer raised a GL error";
    return false;
  }
  return true;
}

// GL's delete calls ignore the name 0, so objects that were never made need no check.
GlResources::~GlResources() {
  for (GlMeshSet* set : {&meshes, &shadowMeshes}) {
    for (GlMesh& m : *set) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
    }
  }
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteVertexArrays(1, &spriteVao);
  glDeleteVertexArrays(1, &emptyVao);
  glDeleteBuffers(1, &spriteBuffer);
  for (GLuint p : {lit, litEach, depth, depthEach, sky, sprite}) glDeleteProgram(p);
  glDeleteFramebuffers(1, &shadowFramebuffer);
  glDeleteTextures(1, &shadowTexture);
  glDeleteFramebuffers(1, &staticShadowFramebuffer);
  glDeleteTextures(1, &staticShadowTexture);
  glDeleteTextures(1, &fontTexture);
  glDeleteTextures(1, &blankTexture);
}

void GlResources::UploadFont(const FontAtlas& font) {
  // The atlas is recognised by its address alone; its contents are not compared.
  if (&font == uploadedFont) return;
  if (!fontTexture) glGenTextures(1, &fontTexture);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  // Coverage rows are tightly packed, one byte per texel. Under the default alignment of 4, a
  // 510-texel row would be read as 512 bytes and the glyphs would skew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.coverage().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  uploadedFont = &font;
}

// GL 3.3 has no draw call that takes a first instance, so the attribute pointers move instead.
// They are recorded in the bound VAO, which is why DrawRange binds the mesh before calling this.
void GlResources::BindInstances(int first) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const size_t base = static_cast<size_t>(first) * sizeof(MeshInstance);
  // One attribute holds at most four floats, so the matrix takes four: column 2, for example, goes
  // to attribute 4, two Vector4s past the start of world.
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(base + offsetof(MeshInstance, world) + c * sizeof(Vector4)));
  }
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(base + offsetof(MeshInstance, color)));
}

}  // namespace Platform
