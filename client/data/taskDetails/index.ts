// The task editor sections' writes (see CONTEXT.md beside this file).

export { useTaskDetailWrites, type TaskDetailWrites } from "./hooks";
export {
  ADD_LIST_FAILED,
  REMOVE_LIST_FAILED,
  SET_STATUS_FAILED,
  changeTaskLists,
  changedMemberships,
  type MembershipChange,
} from "./memberships";
export {
  DELETE_COMMENT_FAILED,
  POST_COMMENT_FAILED,
  POST_REPLY_FAILED,
  TEMP_COMMENT_PREFIX,
  deleteComment,
  postComment,
  withoutComment,
  type NewComment,
} from "./comments";
export {
  DEPENDENCIES_FAILED,
  LINK_NOTE_FAILED,
  UNLINK_NOTE_FAILED,
  addDependency,
  linkTaskNote,
  removeDependency,
  unlinkTaskNote,
} from "./relations";
