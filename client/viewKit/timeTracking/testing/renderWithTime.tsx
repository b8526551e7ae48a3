// Renders a piece of the interface as the frame hosts it: a query cache (retries off), the router,
// the slots, the editor controller and the badge services, with the editor's task shown.

import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter } from "react-router";
import { OptimisticPortsProvider, optimisticTaskServices } from "../../../data/optimistic";
import { EditorProvider, useEditor } from "../../../services/editorController";
import { FrameSlotsProvider } from "../../../services/slots";
import { TaskBadgeServicesProvider } from "../../../tasks";

function OpenTask() {
  const { taskId } = useEditor();
  return <output data-testid="editor-task">{taskId ?? ""}</output>;
}

export function renderWithTime(children: ReactNode, path = "/") {
  const client = new QueryClient({
    defaultOptions: { queries: { retry: false, refetchOnWindowFocus: false } },
  });
  const ports = {
    enqueue: () => Promise.resolve(),
    playSound: () => {},
    attachFiles: () => Promise.resolve(),
    now: () => new Date(),
  };
  const view = render(
    <QueryClientProvider client={client}>
      <OptimisticPortsProvider ports={ports}>
        <TaskBadgeServicesProvider value={optimisticTaskServices}>
          <MemoryRouter initialEntries={[path]}>
            <FrameSlotsProvider>
              <EditorProvider>
                {children}
                <OpenTask />
              </EditorProvider>
            </FrameSlotsProvider>
          </MemoryRouter>
        </TaskBadgeServicesProvider>
      </OptimisticPortsProvider>
    </QueryClientProvider>,
  );
  return { ...view, client };
}
