// Counts the events of one type that reach one window, while it exists.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

// Registers itself as an application-wide wxWidgets filter from construction to destruction, so it
// sees an event before the handlers do and counts it even when one of them consumes it. Event_Skip
// then lets normal handling go on.
class EventCounter : public wxEventFilter {
public:
    EventCounter(wxWindow* window, wxEventType type) : m_window(window), m_type(type) {
        wxEvtHandler::AddFilter(this);
    }
    ~EventCounter() override { wxEvtHandler::RemoveFilter(this); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == m_type && event.GetEventObject() == m_window) ++count;
        return Event_Skip;
    }
    int count = 0;

private:
    wxWindow* m_window;
    wxEventType m_type;
};
