#version 120
// The textured sphere, lit by one directional light. The position keeps its
// length (the radius), so the fragment shader divides the growth back out.
attribute lowp vec4 a_vertex;
attribute lowp vec4 a_texCoos;
uniform lowp mat4 u_matrix_r;
uniform lowp mat4 u_matrix_pt;
uniform lowp float u_ray;
uniform lowp vec4 u_directionalLight;
varying lowp vec4 v_texCoos;
varying lowp float v_ray;
varying lowp float v_lighting;

void main() {
    highp vec4 position = u_matrix_r * a_vertex;
    gl_Position = u_matrix_pt * position;
    v_texCoos = a_texCoos;
    v_ray = 0.2 + 0.8 * u_ray;
    v_lighting = 0.2 + 0.8 * max(dot(position, u_directionalLight), 0.0);
}
