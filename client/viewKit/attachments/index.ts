// Attachments: which files may be attached and how they are taken from pastes and drops, the
// previews made here, the upload body, the composers' staging button and the task's gallery.

export {
  ATTACHMENT_ACCEPT,
  attachmentFilesFrom,
  carriesFiles,
  declaredType,
  distinctFiles,
  isAllowedAttachment,
  type FileTransfer,
} from "./attachmentFiles";
export { THUMB_MAX_EDGE, makeThumbnail, thumbnailPlan, type ThumbnailFields } from "./thumbnail";
export { attachFilesToTask, prepareImageUpload } from "./prepareUpload";
export {
  ATTACH_A_FILE,
  ImageAttachButton,
  attachButtonLabel,
  type ImageAttachButtonProps,
} from "./ImageAttachButton";
export {
  AttachmentGallery,
  NO_ATTACHMENTS,
  type AttachmentGalleryProps,
} from "./AttachmentGallery";
export { TILE_MAX_ASPECT, TILE_MIN_ASPECT, tileAspect, tileKind } from "./tiles";
