#version 120
// Pins and the arc, in one flat colour.
attribute lowp vec4 a_vertex;
uniform lowp mat4 u_matrix_projection;

void main() {
    gl_Position = u_matrix_projection * a_vertex;
}
