/*
 * Looks up a message by using its code as the array index, so row k must hold code k and rows
 * cannot be reordered.
 */
#include "interface/StrokeMessageTable.h"

const StrokeMessage kStrokeMessageTable[kStrokeMessageCount] = {
    {0, "笔头个数多，可能原始轮廓没删除"},
    {1, "缺少笔头"},
    {2, "笔尾个数多"},
    {3, "缺少笔尾"},
    {4, "钩个数多"},
    {5, "钩个数少"},
    {6, "转折个数多"},
    {7, "转折个数少"},
    {8, "转折个数不正确，应该为3的倍数"},
    {9, "该笔画属于整体替换，轮廓个数多"},
    {10, "轮廓个数为0，没有要替换的轮廓"},
    {11, "可能笔画类型不正确"},
};

const char* StrokeMessageText(int code) {
  if (code < 0 || code >= kStrokeMessageCount) return "";
  return kStrokeMessageTable[code].message;
}
