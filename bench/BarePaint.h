#pragma once

// The editor's paint as a program with nothing but GL and GLU would write it, call for call: the
// reference both benchmarks hold the editor against. The caller makes the context current and
// presents the frame.

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "BSplineCurve.h"

inline void barePaint(const BSplineCurve& curve, const float* clear, bool drawCurve) {
    glClearColor(clear[0], clear[1], clear[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glRotatef(0.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(0.0f, 0.0f, 1.0f, 0.0f);
    const int placed = std::min(curve.placedCount, MAX_POINTS);

    glPointSize(10.0f);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_POINTS);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < placed; ++i) {
        glVertex3f(curve.ctrlPoints[i].x, curve.ctrlPoints[i].y, curve.ctrlPoints[i].z);
    }
    glEnd();
    if (!drawCurve) return;

    glLineWidth(1.0f);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_LINE_STRIP);
    glColor3f(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < placed; ++i) {
        glVertex3f(curve.ctrlPoints[i].x, curve.ctrlPoints[i].y, curve.ctrlPoints[i].z);
    }
    glEnd();

    glColor3f(1.0f, 0.0f, 0.0f);
    glLineWidth(3.0f);
    GLUnurbsObj* nurbs = gluNewNurbsRenderer();
    gluBeginCurve(nurbs);
    gluNurbsCurve(nurbs, curve.knotCount, const_cast<float*>(curve.knots), 3,
                  const_cast<float*>(&curve.ctrlPoints[0].x), curve.degree + 1, GL_MAP1_VERTEX_3);
    gluEndCurve(nurbs);
    gluDeleteNurbsRenderer(nurbs);
}
