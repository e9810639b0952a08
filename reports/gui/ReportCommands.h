// What the main window's report commands share: the report's data filled from the frame.
#pragma once

#include "reports/gui/Report.h"

class Accounts;

// The open year, its exercise, the grid measures taken at paint time and the frame's colours
// and settings; the caller adds the scope and the label column's width.
ReportDTX FrameReportData(Accounts& frame, ReportKind kind);

// Opens the report window, which the frame keeps until its floating windows are closed.
void OpenReportWindow(Accounts& frame, const ReportDTX& data);
