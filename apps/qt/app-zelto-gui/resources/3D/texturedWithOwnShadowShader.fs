#version 120
uniform lowp sampler2D u_texture;
varying lowp vec4 v_texCoos;
varying lowp float v_ray;
varying lowp float v_lighting;

void main() {
    lowp vec3 colour = texture2D(u_texture, v_texCoos.st).rgb;
    gl_FragColor = vec4(colour * (v_lighting + 0.1) / v_ray, 1.0);
}
