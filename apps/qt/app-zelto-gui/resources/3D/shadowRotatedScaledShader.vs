#version 120
attribute lowp vec4 a_vertex;
uniform lowp mat4 u_matrix_projection;
uniform lowp mat4 u_matrix_localRot;

void main() {
    gl_Position = u_matrix_projection * u_matrix_localRot * a_vertex;
}
