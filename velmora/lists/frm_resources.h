#pragma once
// TFrmResources: the "Resources" list; a resource is added and changed in
// the resource editor window.

#include "velmora/lists/reference_list_window.h"

#include <functional>

namespace velmora {

class TFrmResourceEntry;

class TFrmResources : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TFrmResources(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmResources() override;

    // How the editor is shown (modally); tests answer it themselves.
    using EditorRunner = std::function<void(TFrmResourceEntry&)>;
    void setEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }
    // The editor, made on its first use and kept for the next.
    TFrmResourceEntry* editor() const { return m_editor; }

protected:
    void onNew() override;
    void onEdit() override { onOpen(); }
    void onOpen() override;
    void afterClone() override;
    void updateActions() override;

private:
    void showEditor(int mode);

    TFrmResourceEntry* m_editor = nullptr;
    EditorRunner m_runEditor;
};

} // namespace velmora
