// The list page ("/lists/:listId"): the head with the List / Board / Gantt switch, the view's
// controls, and the view. It is rebuilt for every list, so everything picked on one list (quick-
// add target, expanded rows, subtask box) is forgotten when another opens.

import { Suspense, useEffect } from "react";
import { useParams } from "react-router";
import { useIsMobile } from "../../services/useIsMobile";
import { RouteFallback } from "../../viewKit/pages/RouteFallback";
import { runWhenIdle } from "../../services";
import { ModeControls } from "./head/ModeControls";
import { PageHead } from "./head/PageHead";
import { ListView } from "./ListView";
import { BoardMode, GanttMode, prepareModes } from "./modes/modeModules";
import { ListPageProvider, useListPageModel } from "./state/listPageModel";
import "../../viewKit/taskPageHead.css";
import "./list.css";

function ListPageFor({ listId }: { listId: string }) {
  const page = useListPageModel(listId);
  const narrow = useIsMobile();
  const { params, scope } = page;

  useEffect(() => runWhenIdle(prepareModes), []);

  return (
    <ListPageProvider value={page}>
      <div className="lv-page" data-mode={params.view}>
        <PageHead list={page.list} mode={params.view} onModeChange={page.switchMode} />
        {params.view !== "list" && <ModeControls narrow={narrow} />}
        {params.view === "list" ? (
          <ListView listId={listId} scope={scope} onScopeChange={page.setScope} />
        ) : (
          <Suspense fallback={<RouteFallback />}>
            {params.view === "board" ? (
              <BoardMode
                listId={listId}
                scope={scope}
                groupBy={params.group}
                density={params.density}
                sort={params.sort}
                lists={page.lists}
                isFolder={page.isFolder}
                shared={!!page.list?.sharedBy}
              />
            ) : (
              <GanttMode listId={listId} scope={scope} />
            )}
          </Suspense>
        )}
      </div>
    </ListPageProvider>
  );
}

export default function ListPage() {
  const { listId = "" } = useParams();
  return <ListPageFor key={listId} listId={listId} />;
}
