// Background sorter for large task forests: one request in, one sorted copy out.
import { answerSortRequest, type SortRequest } from "./sortProtocol";
import type { SortableNode } from "./sortTasks";

interface WorkerNode extends SortableNode<WorkerNode> {
  id: string;
}
interface WorkerScope {
  onmessage: ((event: MessageEvent<SortRequest<WorkerNode>>) => void) | null;
  postMessage(message: unknown): void;
}

const scope = self as unknown as WorkerScope;
scope.onmessage = (event) => {
  scope.postMessage(answerSortRequest(event.data));
};
