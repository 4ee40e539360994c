/*
 * Draws a rotating globe with a pin for each cluster of server pools and finds the cluster under
 * the cursor. Input handlers change angles, radius or selection and ask for a repaint; paintGL()
 * then advances the motion, picks and draws, in that order. rebuildGeometry() turns the pools into
 * clusters, centres, vertex ranges and one vertex buffer, which have to stay in step. Results
 * leave through report(), which passes the cluster and its screen position to the page. The
 * rotation speed lives outside the widget, in globe::sharedVelocity().
 */
#include "account/globe/globe.h"

#include <spdlog/spdlog.h>

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QWheelEvent>
#include <cmath>

#include "account/globe_window.h"
#include "account/page_servers_list.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"

namespace globe {
namespace {

constexpr int kStride = globe::kFloatsPerVertex * static_cast<int>(sizeof(float));
constexpr int kTexturedVertex = 0;
constexpr int kTexturedCoos = 1;
constexpr int kColouredVertex = 2;
constexpr int kShadowVertex = 3;
// The picking leaves a band at the top and the bottom of the zone: the
// window's description and lower band cover it.
constexpr int kPickBand = 65;

// The alpha of 0.2 only has an effect while blending is on, which draw() enables just for the
// rims.
const QVector4D kRimColour(0.0F, 0.0F, 0.0F, 0.2F);
const QVector4D kCyan(0.0F, 1.0F, 1.0F, 1.0F);

// Dividing by 255 gives the accent itself, a larger divisor a darker shade: red is 0.95 with 255
// and 0.81 with 300.
QVector4D accentColour(float divisor) {
    const QColor accent(243, 145, 0);
    return {static_cast<float>(accent.red()) / divisor,
            static_cast<float>(accent.green()) / divisor,
            static_cast<float>(accent.blue()) / divisor, 1.0F};
}

std::unique_ptr<QOpenGLShaderProgram> buildProgram(
    const QString& name, std::initializer_list<std::pair<const char*, int>> attributes) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    // A failure leaves Qt's warnings in the log; the globe draws what it can.
    program->addShaderFromSourceFile(QOpenGLShader::Vertex, ":/src/3D/" + name + ".vs");
    program->addShaderFromSourceFile(QOpenGLShader::Fragment, ":/src/3D/" + name + ".fs");
    for (const auto& [attribute, location] : attributes) {
        // Locations have to be bound before link(), otherwise the linker chooses its own and the
        // constants above no longer match.
        program->bindAttributeLocation(attribute, location);
    }
    program->link();
    return program;
}

bool openGlAvailable() {
    // Tested once by creating a trial context; later calls reuse the answer.
    static const bool available = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

// Without OpenGL (a headless platform, a machine without drivers) a GL widget
// breaks the flush of the window it is in. The globe then lives, unshown, in
// a hidden window of its own that goes with the zone; the server choice works
// without it.
QWidget* hostFor(QWidget* zone) {
    if (zone == nullptr || openGlAvailable()) {
        return zone;
    }
    spdlog::warn("No OpenGL: the globe is not shown");
    auto* holder = new QWidget;
    // The holder has no parent, so this connection is what deletes it. As the context object it
    // also drops the connection if it goes first.
    QObject::connect(zone, &QObject::destroyed, holder, [holder] { delete holder; });
    return holder;
}

std::string glText(QOpenGLFunctions& gl, GLenum name) {
    const auto* text = reinterpret_cast<const char*>(gl.glGetString(name));
    // glGetString() may return null, which must not reach the std::string constructor.
    return text != nullptr ? text : "";
}

}  // namespace
}  // namespace globe

// The zone's size is taken from the given parent and not from the widget's actual host, which may
// be the hidden holder. No geometry is built here, because that waits for initializeGL().
GLsphere::GLsphere(app::MainWindow* mainWindow, std::vector<zelto::InfoPool>& pools,
                   QWidget* parent, PageServersList* page)
    : QOpenGLWidget(globe::hostFor(parent)),
      mainWindow_(mainWindow),
      zoneWidth_(parent != nullptr ? parent->width() : 549),
      zoneHeight_(parent != nullptr ? parent->height() : 549),
      page_(page),
      projection_(globe::projectionMatrix()),
      viewMatrix_(globe::viewMatrix()) {
    if (NoBorder3D* window = app::windowObjects().globeWindow) {
        compactList = window->compactList();
    }
    for (const zelto::InfoPool& pool : pools) {
        pools_.append(pool);
    }
    show();
    raise();
    if (mainWindow_ != nullptr && mainWindow_->controller() != nullptr) {
        // Without a known location userPoint_ keeps its initial value.
        if (const auto location = mainWindow_->controller()->engineAccess().location()) {
            userPoint_ = globe::unitVector(static_cast<float>(location->latitude()),
                                           static_cast<float>(location->longitude()));
        }
    }
}

GLsphere::~GLsphere() {
    // Buffers, textures and programs can only be released with their context current, so they are
    // freed here and not left to the member destructors.
    makeCurrent();
    vertexBuffer_.destroy();
    texture_.reset();
    shadowProgram_.reset();
    colouredProgram_.reset();
    texturedProgram_.reset();
    doneCurrent();
}

// Replaces only the pool list. clusters_ holds copies, so the clusters on screen stay usable until
// the next rebuildGeometry().
void GLsphere::setPools(const std::vector<zelto::InfoPool>& pools) {
    pools_.clear();
    for (const zelto::InfoPool& pool : pools) {
        pools_.append(pool);
    }
    hideReport();
}

// Sets only the target; paintGL() brings the angles closer frame by frame. Clearing lastHovered_
// makes the next cluster under the cursor count as new.
void GLsphere::rotateTo(float lat, float lng) {
    hideReport();
    lastHovered_ = -1;
    targetX = globe::angleXFor(lat);
    targetY = globe::angleYFor(lng);
    update();
}

// Stops the inertia and selects the cluster that contains the pool. An index out of range just
// leaves nothing selected.
void GLsphere::highlightPool(int index) {
    globe::sharedVelocity() = {};
    selected = globe::kNoSelection;
    if (index < 0 || index >= pools_.size()) {
        return;
    }
    // Compared by id, since the clusters hold copies of the pools and not their indices.
    const std::uint32_t id = pools_[index].poolId();
    for (int i = 0; i < clusters_.size(); ++i) {
        for (const zelto::InfoPool& pool : clusters_[i]) {
            if (pool.poolId() == id) {
                selected = i;
            }
        }
    }
    // The rebuild uploads to the vertex buffer outside paintGL(), where Qt has not made the
    // context current.
    makeCurrent();
    rebuildGeometry();
    update();
}

// Regroups the pools for the current radius, selection and user position, then uploads the
// vertices. The caller must have the context current if there is one. Cluster indices from before
// the call may no longer fit afterwards.
void GLsphere::rebuildGeometry() {
    std::vector<globe::LatLng> positions;
    positions.reserve(static_cast<std::size_t>(pools_.size()));
    for (const zelto::InfoPool& pool : pools_) {
        positions.push_back({pool.locationLatitude(), pool.locationLongitude()});
    }
    globe::Geometry geometry = globe::buildGeometry(radius_, positions, selected, userPoint_);
    clusters_.clear();
    for (const std::vector<int>& members : geometry.clusters) {
        QList<zelto::InfoPool> cluster;
        for (int index : members) {
            // The positions were collected in the order of pools_, so a member index is valid in
            // both.
            cluster.append(pools_[index]);
        }
        clusters_.append(cluster);
    }
    centres_ = std::move(geometry.centres);
    ranges_ = geometry.ranges;
    // Without a context (the widget never shown) there is nothing to upload.
    if (context() == nullptr) {
        return;
    }
    vertexBuffer_.create();
    vertexBuffer_.bind();
    vertexBuffer_.setUsagePattern(QOpenGLBuffer::StaticDraw);
    // allocate() expects bytes, hence the factor for the float size.
    vertexBuffer_.allocate(geometry.vertices.data(),
                           static_cast<int>(geometry.vertices.size() * sizeof(float)));
}

void GLsphere::rotateBy(int a, int b) {
    // The shared helper works on a plain struct, so the members are copied in and back out. It
    // also receives the shared velocity, which paintGL() uses for the inertia.
    globe::Angles angles{angleX, angleY, targetX, targetY};
    globe::rotateBy(angles, globe::sharedVelocity(), a, b);
    angleX = angles.angleX;
    angleY = angles.angleY;
    targetX = angles.targetX;
    targetY = angles.targetY;
    update();
}

// The single way out to the page; without a page the report is dropped.
void GLsphere::report(bool show, int x, int y, bool newCluster, QList<zelto::InfoPool> pools) {
    if (page_ != nullptr) {
        page_->showCompactList(show, x, y, newCluster, std::move(pools));
    }
}

void GLsphere::hideReport() {
    report(false, 0, 0, false, {});
}

void GLsphere::mousePressEvent(QMouseEvent* event) {
    // While this is set, paintGL() applies no inertia and pick() returns early, so the globe
    // follows the mouse alone.
    dragging_ = true;
    hideReport();
    lastHovered_ = -1;
    lastMouse_ = event->position().toPoint();
}

void GLsphere::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    // Emitted on every release, after a drag as well as after a plain click.
    emit clicked();
}

void GLsphere::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    const auto dx = static_cast<int>(std::trunc(-(position.x() - lastMouse_.x())));
    if ((event->buttons() & Qt::LeftButton) != 0) {
        // A larger globe turns less per pixel. At radius 2 the factor is 2, so a move of 10 pixels
        // down gives dy = -10 and a step of -20. Fractions are cut towards zero.
        const float k = 4.0F / radius_;
        const auto dy = static_cast<int>(std::trunc(-(position.y() - lastMouse_.y())));
        rotateBy(static_cast<int>(std::trunc(static_cast<float>(dy) * k)),
                 static_cast<int>(std::trunc(static_cast<float>(dx) * k)));
    }
    // Updated without a pressed button too, so the next difference covers just one move.
    lastMouse_ = position.toPoint();
}

void GLsphere::wheelEvent(QWheelEvent* event) {
    radius_ = globe::zoomed(radius_, event->angleDelta().y());
    // Set before the rebuild, because an index into the old clusters could name another one at the
    // new radius. This value also makes draw() leave out the arc.
    selected = globe::kNoArc;
    hideReport();
    makeCurrent();
    rebuildGeometry();
    update();
}

void GLsphere::initializeGL() {
    // Has to come first: the gl calls below go through the function table it resolves.
    initializeOpenGLFunctions();
    spdlog::debug(" ----- OpenGL Support -----");
    spdlog::debug("        Vendor: {}", globe::glText(*this, GL_VENDOR));
    spdlog::debug("      Renderer: {}", globe::glText(*this, GL_RENDERER));
    spdlog::debug("OpenGL Version: {}", globe::glText(*this, GL_VERSION));
    spdlog::debug("  GLSL Version: {}", globe::glText(*this, GL_SHADING_LANGUAGE_VERSION));
    setGeometry(1, 1, 550, 550);

    texturedProgram_ = globe::buildProgram(
        "texturedWithOwnShadowShader",
        {{"a_vertex", globe::kTexturedVertex}, {"a_texCoos", globe::kTexturedCoos}});
    colouredProgram_ = globe::buildProgram("coloredShader", {{"a_vertex", globe::kColouredVertex}});
    shadowProgram_ =
        globe::buildProgram("shadowRotatedScaledShader", {{"a_vertex", globe::kShadowVertex}});

    // Flipped vertically, since QImage stores the top row first while OpenGL counts texture rows
    // from the bottom.
    texture_ = std::make_unique<QOpenGLTexture>(
        QImage(":/src/3D/_zeltoWorldBig.png").mirrored(false, true),
        QOpenGLTexture::GenerateMipMaps);
    texture_->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The first build, now that a context exists; until then clusters_ is empty.
    rebuildGeometry();
}

void GLsphere::resizeGL(int w, int h) {
    // Keeps the globe round by using the largest centred square: 600 x 400 gives a viewport of 400
    // x 400 at (100, 0).
    const int m = std::min(w, h);
    glViewport((w - m) / 2, (h - m) / 2, m, m);
}

// Advances the animation by one frame and draws it. Angles are settled first, so that picking and
// drawing use the same rotation.
void GLsphere::paintGL() {
    makeCurrent();
    // setAttributeBuffer() in draw() refers to whichever buffer is bound at that time; a rebuild
    // inside pick() binds this one again.
    vertexBuffer_.bind();

    globe::Angles angles{angleX, angleY, targetX, targetY};
    // Moves the angles towards their target and returns a measure of what is left, which decides
    // below on picking and on a further frame.
    const float rest = globe::approach(angles);
    angleX = angles.angleX;
    angleY = angles.angleY;

    globe::Velocity& velocity = globe::sharedVelocity();
    const double speed = velocity.speed();
    if (!dragging_ && speed > 0) {
        const QPoint step = globe::inertiaStep(velocity);
        // rotateBy() requests another repaint, which keeps the inertia running until the speed is
        // 0.
        rotateBy(step.x(), step.y());
    }

    view_ = globe::viewFor(angleX, angleY);
    const QMatrix4x4 rotation = globe::rotationFor(angleX, angleY);
    pick(rotation, static_cast<float>(speed), rest);
    draw(rotation);

    // Another frame is needed while a turn is unfinished or no cluster exists. Picking already
    // starts once the rest is below 2, so hovering works during the last bit of the turn.
    if (clusters_.isEmpty() || rest > 0.1F) {
        update();
    }
}

void GLsphere::pick(const QMatrix4x4& rotation, float speed, float rest) {
    const bool covered = app::windowObjects().coosChoiceOpen ||
                         (mainWindow_ != nullptr && mainWindow_->isMainMenuOpen());
    // The comparisons are written negated so that a NaN also ends the picking.
    if (covered || !(speed < 0.001F) || !(rest < 2.0F) || dragging_) {
        return;
    }
    // With the cursor over the open list the selection stays, or the list would vanish before a
    // server could be chosen.
    if (compactList != nullptr && compactList->host()->isVisible() &&
        compactList->rect().contains(compactList->mapFromGlobal(QCursor::pos()))) {
        return;
    }
    const QPoint c = mapFromGlobal(QCursor::pos());
    // With a zone height of 549 the rows 66 to 483 can be picked.
    if (c.x() > 0 && c.x() < zoneWidth_ && c.y() > globe::kPickBand &&
        c.y() < zoneHeight_ - globe::kPickBand) {
        // Dropped in each pass and set again on a hit, so leaving a pin clears it. Outside the
        // zone this is skipped, and a selection from highlightPool() survives.
        if (selected >= 0) {
            selected = globe::kNoSelection;
        }
        if (const auto point = globe::pointUnder(view_, c, zoneWidth_, zoneHeight_, radius_)) {
            const int found = globe::nearestCluster(*point, centres_, radius_);
            if (found >= 0) {
                selected = found;
                const QPoint at =
                    globe::screenPoint(rotation, centres_[static_cast<std::size_t>(found)], radius_,
                                       zoneWidth_, zoneHeight_);
                if (selected == lastHovered_) {
                    // Still the same cluster: the position is reported again, as the globe may
                    // have turned, but not as a new cluster.
                    report(true, at.x(), at.y(), false, clusters_[found]);
                } else {
                    lastHovered_ = selected;
                    globe::sharedVelocity() = {};
                    // The pools are passed by value before rebuildGeometry() replaces clusters_.
                    // The rebuild brings the geometry in line with the new selection.
                    report(true, at.x(), at.y(), true, clusters_[found]);
                    rebuildGeometry();
                }
            }
        }
    }
    if (selected < 0) {
        hideReport();
    }
}

void GLsphere::draw(const QMatrix4x4& rotation) {
    glClearColor(clearColour_.redF(), clearColour_.greenF(), clearColour_.blueF(),
                 clearColour_.alphaF());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const QMatrix4x4 projectionView = projection_ * viewMatrix_;
    // Texture unit 0, the same number that u_texture receives below.
    texture_->bind(0);
    texturedProgram_->bind();
    texturedProgram_->setUniformValue("u_directionalLight", light_);
    texturedProgram_->setUniformValue("u_matrix_pt", projectionView);
    texturedProgram_->setUniformValue("u_matrix_r", rotation);
    texturedProgram_->setUniformValue("u_ray", radius_);
    texturedProgram_->setUniformValue("u_texture", 0);
    texturedProgram_->enableAttributeArray(globe::kTexturedVertex);
    texturedProgram_->enableAttributeArray(globe::kTexturedCoos);
    texturedProgram_->setAttributeBuffer(globe::kTexturedVertex, GL_FLOAT, 0, 3, globe::kStride);
    // The texture coordinates start at byte 12, behind the three 4-byte floats of the position.
    texturedProgram_->setAttributeBuffer(globe::kTexturedCoos, GL_FLOAT, 12, 2, globe::kStride);
    glFrontFace(GL_CCW);
    glDrawArrays(GL_TRIANGLE_FAN, ranges_.northFanFirst,
                 ranges_.northFanEnd - ranges_.northFanFirst);
    glDrawArrays(GL_TRIANGLE_FAN, ranges_.northFanEnd, ranges_.southFanEnd - ranges_.northFanEnd);
    // Strip 0 ends in the north pole, which the fan already covers.
    for (int m = 1; m <= 28; ++m) {
        glDrawArrays(GL_TRIANGLE_STRIP, ranges_.southFanEnd + globe::kStripVertices * m,
                     globe::kStripVertices);
    }
    texturedProgram_->disableAttributeArray(globe::kTexturedVertex);
    texturedProgram_->disableAttributeArray(globe::kTexturedCoos);
    texturedProgram_->release();
    texture_->release();

    // With no clusters there are neither pins nor an arc to draw.
    if (clusters_.isEmpty()) {
        return;
    }
    static const QVector4D pinColour = globe::accentColour(255.0F);
    static const QVector4D pinTopColour = globe::accentColour(300.0F);
    const QMatrix4x4 full = projectionView * rotation;
    colouredProgram_->bind();
    colouredProgram_->setUniformValue("u_matrix_projection", full);
    colouredProgram_->enableAttributeArray(globe::kColouredVertex);
    colouredProgram_->setAttributeBuffer(globe::kColouredVertex, GL_FLOAT, 0, 3, globe::kStride);
    const int count = clusters_.size();
    // Each pin owns kPinVertices consecutive vertices. Offsets 12 and 24 start two fans of 12; the
    // top fan has its hub at 24, so the rim begins at 25, and its line loop needs only 10 vertices
    // because it closes itself.
    const auto pin = [this](int i) { return ranges_.pinsFirst + globe::kPinVertices * i; };
    for (int i = 0; i < count; ++i) {
        colouredProgram_->setUniformValue("u_color", pinColour);
        glDrawArrays(GL_TRIANGLE_FAN, pin(i) + 12, 12);
        colouredProgram_->setUniformValue("u_color", pinTopColour);
        glDrawArrays(GL_TRIANGLE_FAN, pin(i) + 24, 12);
    }
    glEnable(GL_BLEND);
    for (int i = 0; i < count; ++i) {
        if (i != selected) {
            colouredProgram_->setUniformValue("u_color", globe::kRimColour);
            glDrawArrays(GL_LINE_LOOP, pin(i) + 25, 10);
        }
    }
    glDisable(GL_BLEND);
    // The upper bound protects against a selection that outlived a change in the number of
    // clusters.
    if (selected >= 0 && selected < count) {
        colouredProgram_->setUniformValue("u_color", globe::kCyan);
        glDrawArrays(GL_LINE_LOOP, pin(selected) + 25, 10);
    }
    if (selected != globe::kNoArc) {
        glLineWidth(5);
        if (ranges_.arcBuilt) {
            colouredProgram_->setUniformValue("u_color", globe::kCyan);
            glDrawArrays(GL_LINE_LOOP, ranges_.arcFirst + 1, globe::kArcSegments);
        }
        // The line width is context state, so without the reset the rims of the next frame would
        // be drawn 5 wide as well.
        glLineWidth(1);
    }
    colouredProgram_->disableAttributeArray(globe::kColouredVertex);
    colouredProgram_->release();
}
