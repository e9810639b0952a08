// A receiver of long work's progress that keeps what it was told, for the tests of the work's loops.
#pragma once

#include "common/WorkProgress.h"

#include <vector>
#include <wx/string.h>

class RecordingProgress : public WorkProgressSink {
public:
    struct Seen {
        wxString part;
        wxString detail;
        double done;
    };

    void ShowProgress(const wxString& part, const wxString& detail, double done) override {
        seen.push_back({part, detail, done});
    }
    WorkProgress Progress() { return WorkProgress(this); }

    // The parts named, each once, in the order they first came.
    std::vector<wxString> Parts() const {
        std::vector<wxString> parts;
        for (const Seen& s : seen)
            if (parts.empty() || parts.back() != s.part) parts.push_back(s.part);
        return parts;
    }
    // The first report whose `done` is lower than the one before, or -1.
    int FirstStepBack() const {
        for (size_t i = 1; i < seen.size(); ++i)
            if (seen[i].done < seen[i - 1].done) return static_cast<int>(i);
        return -1;
    }
    // The details told while `part` was shown, in order.
    std::vector<wxString> DetailsOf(const wxString& part) const {
        std::vector<wxString> details;
        for (const Seen& s : seen)
            if (s.part == part && !s.detail.empty()) details.push_back(s.detail);
        return details;
    }

    std::vector<Seen> seen;
};
