// Renders the search page or the keyboard layer as the frame holds them: a router (starting at
// `path`), the query cache over the service stand-in, the editor controller and the slots; the
// probe records the address, the open task or draft, and the frame's new-task events.

import { QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { createAppQueryClient } from "../../data";
import {
  installFakeService,
  type FakeService,
  type FakeWorld,
} from "../../data/testing/fakeService";
import { EditorProvider, useEditor } from "../../services/editorController";
import { NEW_TASK_EVENT } from "../../services/newTask";
import { FrameSlotsProvider } from "../../services/slots";
import { reloadSettings } from "../../services/settings";
import { resetKeyboardOverlays } from "../../services/shortcuts";
import { KeyboardLayer } from "../KeyboardLayer";
import SearchPage from "../SearchPage";

export const seen = {
  pathname: "",
  search: "",
  taskId: null as string | null,
  draft: false,
  newTaskEvents: 0,
};

function Probe() {
  const location = useLocation();
  const editor = useEditor();
  seen.pathname = location.pathname;
  seen.search = location.search;
  seen.taskId = editor.taskId;
  seen.draft = editor.draft !== null;
  return null;
}

/** A fresh device: no settings, no recent searches, nothing open. */
export function freshDevice(): void {
  localStorage.clear();
  reloadSettings();
  resetKeyboardOverlays();
  Object.assign(seen, { pathname: "", search: "", taskId: null, draft: false, newTaskEvents: 0 });
}

// jsdom lays nothing out and has no scrolling into view.
Element.prototype.scrollIntoView ??= function scrollIntoView() {};

window.addEventListener(NEW_TASK_EVENT, () => {
  seen.newTaskEvents += 1;
});

export interface RenderOptions {
  /** What other paths show (the search page has its own route). */
  page?: ReactNode;
  /** Runs on the stand-in before anything is drawn (scripted faults, holds). */
  prepare?: (service: FakeService) => void;
}

export function renderWithFrame(path: string, world: FakeWorld, options: RenderOptions = {}) {
  const { page = null, prepare } = options;
  const service = installFakeService(world);
  prepare?.(service);
  const client = createAppQueryClient({ showError: () => {} });
  const view = render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[path]}>
        <FrameSlotsProvider>
          <EditorProvider>
            <Routes>
              <Route path="/search" element={<SearchPage />} />
              <Route path="*" element={page} />
            </Routes>
            <KeyboardLayer />
            <Probe />
          </EditorProvider>
        </FrameSlotsProvider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return { service, client, ...view };
}
