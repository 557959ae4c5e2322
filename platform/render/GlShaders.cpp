/*
 * Holds the GLSL bodies as string constants, pairs them into vertex and fragment sources, and
 * turns a pair into a linked GL program. Link compiles the vertex stage, then the fragment stage,
 * through one helper that puts the version line and the caller's defines before the body; the
 * first failure ends the work, fills the error text and gives 0. Nothing is cached, so a
 * successful call creates a new program that the caller owns. The GL calls need a current context.
 */
#include "platform/render/GlShaders.hpp"

namespace Platform::GlShaders {

namespace {

// A mat4 attribute takes four locations, so a_model fills 2 to 5 and a_color has to start at 6.
// Sun and ambient light leave as separate outputs because a shadow may dim only the sun's part.
// The ambient mix follows the normal's height: n.y of -1 gives the ground colour, 0 an even blend
// and 1 the sky colour.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
#ifdef EACH_OBJECT
uniform mat4 u_model;
uniform vec4 u_color;
#else
layout(location = 2) in mat4 a_model;
layout(location = 6) in vec4 a_color;
#endif
uniform mat4 u_viewProjection;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
out vec3 v_world;
out vec4 v_ambient;  // the colour lit by the sky and the ground, and its alpha
out vec3 v_sun;      // what the sun adds where it is not shadowed
void main() {
#ifdef EACH_OBJECT
  mat4 model = u_model;
  vec4 color = u_color;
#else
  mat4 model = a_model;
  vec4 color = a_color;
#endif
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  // Flat colours light per vertex: faces are flat, and a software renderer
  // shades far fewer vertices than pixels.
  vec3 n = normalize(mat3(model) * a_normal);
  v_ambient = vec4(color.rgb * mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5), color.a);
  v_sun = color.rgb * u_sunColor * max(dot(n, -u_sunDirection), 0.0);
  gl_Position = u_viewProjection * world;
}
)";

// A fog factor of 1 keeps the surface colour and 0 gives pure fog. With u_fogCurve (-0.025, 1.25,
// 0, 0) fog starts at distance 10, is half at 30 and full at 50; with (0, 1, -0.1, 0) the
// surface's share halves every 10 units. Points outside the shadow map count as sunlit, and the
// small depth offset keeps a surface from shadowing itself.
constexpr const char* kLitFragment = R"(
in vec3 v_world;
in vec4 v_ambient;
in vec3 v_sun;
// World to the shadow map's texture coordinates and depth (0 to 1): the
// sun's view is orthographic, so no division by w is needed.
uniform mat4 u_shadowMatrix;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
// The fog's share of the surface's own colour at distance d, in one shape
// for every mode (worked out once a frame, so no pixel branches on the mode
// or pays for an exponential the mode has not):
//   clamp(x d + y, 0, 1) * exp2(z d + w d^2)
uniform vec4 u_fogCurve;
uniform int u_shadows;
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;

float Sunlit() {
  if (u_shadows == 0) return 1.0;
  // Few varyings keep a software renderer's triangle setup cheap, so the
  // shadow-map position is worked out here.
  vec3 p = (u_shadowMatrix * vec4(v_world, 1.0)).xyz;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  // One filtered lookup: the comparison is blended over four texels.
  return texture(u_shadowMap, vec3(p.xy, p.z - 0.0015));
}

float FogFactor(float d) {
  float f = clamp(u_fogCurve.x * d + u_fogCurve.y, 0.0, 1.0);
  if (u_fogCurve.z != 0.0 || u_fogCurve.w != 0.0)
    f = min(f * exp2((u_fogCurve.z + u_fogCurve.w * d) * d), 1.0);
  return f;
}

void main() {
  vec3 lit = v_ambient.rgb + v_sun * Sunlit();
  float f = FogFactor(length(v_world - u_cameraPosition));
  o_color = vec4(mix(u_fogColor, lit, f), v_ambient.a);
}
)";

// Position and model matrix keep the locations they have in the lit shader, so the two agree on
// where these attributes are bound.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
#ifdef EACH_OBJECT
uniform mat4 u_model;
#else
layout(location = 2) in mat4 a_model;
#endif
uniform mat4 u_lightViewProjection;
void main() {
#ifdef EACH_OBJECT
  gl_Position = u_lightViewProjection * u_model * vec4(a_position, 1.0);
#else
  gl_Position = u_lightViewProjection * a_model * vec4(a_position, 1.0);
#endif
}
)";

// Depth is written without any shader output, but Link compiles both stages, so an empty body is
// needed.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole clip square. Depth is 1, the far plane, so a strict less-than test against
// a depth cleared to 1 would reject it.
constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs from the camera to the pixel's point on the far plane. Both branches give
// u_horizon at dir.y 0, so no seam shows there; below, the darker tone is reached at dir.y -0.25.
constexpr const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_top;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
  vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_cameraPosition);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 below = u_horizon * 0.85;
  vec3 color = dir.y >= 0.0 ? mix(u_horizon, u_top, sqrt(up)) : mix(u_horizon, below, clamp(-dir.y * 4.0, 0.0, 1.0));
  o_color = vec4(color, 1.0);
}
)";

// The fill kind arrives as a float and is rounded to the nearest integer; it must be flat, as GLSL
// does not interpolate integers.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_fill;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
flat out int v_fill;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_fill = int(a_fill + 0.5);
  gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// Fill 1 is a disc with an edge about a pixel wide, 2 takes its coverage from the font's red
// channel, 3 fades as 1 - r * r (0.75 at half the radius), and other values are solid. The lower
// bound on w keeps the two smoothstep edges apart. Discarded pixels write neither colour nor
// depth.
constexpr const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_fill;
uniform sampler2D u_font;
out vec4 o_color;
void main() {
  float a = 1.0;
  if (v_fill == 1) {
    float r = length(v_uv - 0.5) * 2.0;
    float w = max(fwidth(r), 1e-4);
    a = 1.0 - smoothstep(1.0 - w, 1.0, r);
  } else if (v_fill == 2) {
    a = texture(u_font, v_uv).r;
  } else if (v_fill == 3) {
    float r = length(v_uv - 0.5) * 2.0;
    a = clamp(1.0 - r * r, 0.0, 1.0);
  }
  o_color = vec4(v_color.rgb, v_color.a * a);
  if (o_color.a <= 0.004) discard;
}
)";

// Gives a shader the caller must delete, or 0 with the error set and the failed shader already
// deleted.
GLuint Compile(GLenum kind, const char* body, const char* defines, std::string& error) {
#ifdef __EMSCRIPTEN__
  // WebGL 2: the same shaders as GLSL ES 3.00, whose floats and shadow
  // samplers need a stated precision.
  const std::string source =
      std::string("#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n") +
      defines + body;
#else
  // The version line has to come first in the source. Each body opens with a newline, which also
  // ends a last define that has none.
  const std::string source = std::string("#version 330 core\n") + defines + body;
#endif
  // Points into source, which must live until glShaderSource has copied the text.
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("a shader did not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// The extern declarations in the header give these constants external linkage; without them a
// namespace-level const would be local to this file.
const Source kLit{kLitVertex, kLitFragment};
const Source kDepth{kDepthVertex, kDepthFragment};
const Source kSky{kSkyVertex, kSkyFragment};
const Source kSprite{kSpriteVertex, kSpriteFragment};

// The defines go to both stages, so that the interfaces of a variant match. On failure, every GL
// object made so far is deleted before returning.
GLuint Link(const Source& source, const char* defines, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, defines, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it when the program goes, so
  // later paths need not track it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("a shader program did not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace Platform::GlShaders
